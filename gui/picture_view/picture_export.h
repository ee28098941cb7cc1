// Exporting and copying what a picture view shows: the save dialog lists
// each type the window offers (SVG and PNG of the picture, and texts of its
// own such as TikZ, Verilog or DOT); the file gets the type its name's
// suffix names, else the type chosen in the dialog, else the first.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TPictureView;

struct PictureType {
    QString description; // "SVG Drawings"
    QString suffix;      // "svg"
    std::function<QByteArray()> bytes;
};

// The picture as SVG, and as PNG at twice its size on white.
PictureType SvgType(const TPictureView &view);
PictureType PngType(const TPictureView &view);

// Asks for the file through the Dialogs seam (title TITLE, the file named
// NAME in the last folder used) and writes the type that fits; an error box
// when it cannot be written. False when cancelled or not written.
bool ExportPicture(QWidget *parent, const QString &title, const QString &name, const std::vector<PictureType> &types);

// The picture as an image on the clipboard; false when there is none.
bool CopyPicture(const TPictureView &view);
