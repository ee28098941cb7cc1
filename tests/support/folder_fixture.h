// The fake dialogs and scratch folder of a window test, made afresh for each
// test function: the test class derives from it, checks StartFixture() (the
// folder could be made) in init() and calls StopFixture() in cleanup().
#pragma once

#include "fake_dialogs.h"

#include <QTemporaryDir>

#include <memory>

class FolderFixture {
protected:
    bool StartFixture()
    {
        dialogs = std::make_unique<FakeDialogs>();
        folder = std::make_unique<QTemporaryDir>();
        return folder->isValid();
    }
    void StopFixture()
    {
        dialogs.reset();
        folder.reset();
    }

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> folder;
};
