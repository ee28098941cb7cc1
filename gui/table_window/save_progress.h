// The window of a long CSV save: the bytes written of the file's size, the
// time left, and Cancel. It shows only what it is told; Cancel, Escape and
// the close box ask for the save to stop, and the window stays until the
// save is over.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class TSaveProgress : public QDialog {
    Q_OBJECT

public:
    // INPLACE: the file is overwritten in place, so Cancel cannot keep the
    // old bytes; the window says so.
    TSaveProgress(QWidget *parent, const QString &path, std::uint64_t total, bool inPlace);

    void ShowWritten(std::uint64_t written);
    void ShowCancelling();
    QPushButton *CancelButton() const { return Cancel; }

signals:
    void cancelRequested();

protected:
    void reject() override; // Escape and the close box: Cancel

private:
    QString TimeLeft(std::uint64_t written) const;

    std::uint64_t Total;
    QElapsedTimer Clock;
    QLabel *Counts = nullptr;
    QProgressBar *Bar = nullptr;
    QPushButton *Cancel = nullptr;
};
