// The Calculate menu's commands: Syntax Check (F9), Specific Set (F6) and
// All Values (F5). They come with the truth-table windows.
#include "mainunit.h"

// TODO(truth-table): report the syntax checker's verdict.
void TZorvaneBox::SyntaxCheck1Click()
{
}

// TODO(truth-table): evaluate under the values ticked in SpecificBox.
void TZorvaneBox::SpecificSet1Click()
{
}

// TODO(truth-table): show the formula's table in CombinationBox.
void TZorvaneBox::AllValues1Click()
{
}
