// The Karnaugh map as a screen reader meets it: a table of the map's rows
// and columns whose cells read their value and the values of the row's and
// the column's variables ("1, a=1 b=0, c=0 d=1"); the rows and columns are
// described by their variables. Installed once for every TKarnaughMap.
#pragma once

void InstallKarnaughAccessibility();
