// What the Draw Circuit and Decision Diagram windows share: a modeless
// window with a picture view, its zoom told beside it, a progress line, and
// Export, Copy as Image and Close (the default) along the bottom. It is
// placed on the screen the first time it opens and fitted each time it is
// shown; Escape closes it; its work runs on one worker job at a time,
// stopped and joined when a new one starts and when the window closes or goes.
#pragma once

#include "table_window/solver_job.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class TPictureView;

class TPictureWindow : public QDialog {
    Q_OBJECT

public:
    // LEAST: the size the window asks for at least, where the screen has room.
    TPictureWindow(const QString &title, const QSize &least, QWidget *parent);
    ~TPictureWindow() override;

    // True from the start of the window's work until its answer is shown.
    bool Working() const;
    // Stops the work under way.
    void done(int result) override;

    TPictureView *View = nullptr;
    QLabel *ZoomLabel = nullptr;
    QLabel *ProgressLabel = nullptr;
    QPushButton *exportBtn = nullptr;
    QPushButton *copyBtn = nullptr;
    QPushButton *closeBtn = nullptr;

signals:
    // A picture is shown (or why there is none).
    void Drawn();

protected:
    void showEvent(QShowEvent *event) override;

    // Shown, raised and active; placed the first time.
    void Present();
    // Stops the work under way and starts WORK (nothing: only stops).
    void Start(SolverJob::Work work = {});
    // Export and Copy as Image, the stretch, Close.
    QHBoxLayout *ButtonRow();
    // Export and Copy enabled as there is something to take.
    void EnableExport(bool exportable);
    virtual void ExportClick() = 0;

    static QLabel *PlainLabel(const QString &name, QWidget *parent);
    static QPushButton *Button(const QString &caption, const QString &name, QWidget *parent);

private:
    QSize least_;
    bool placed_ = false;
    std::unique_ptr<SolverJob> job_;
};
