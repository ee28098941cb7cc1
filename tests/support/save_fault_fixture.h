// The dialogs and scratch folder of a save-fault test, made afresh for each
// test function: a FakeDialogs behind an OrderedDialogs that records the
// order of beeps and messages. The test class derives from it, checks
// StartFixture() in init() and calls StopFixture() in cleanup(), which makes
// the folder writable again (a test may have made it read-only) so that it
// can be removed.
#pragma once

#include "file_bytes.h"
#include "ordered_dialogs.h"

#include <QTemporaryDir>

#include <memory>

class SaveFaultFixture {
protected:
    // Whether the scratch folder could be made.
    bool StartFixture()
    {
        fake = std::make_unique<FakeDialogs>();
        dialogs = std::make_unique<OrderedDialogs>(*fake);
        folder = std::make_unique<QTemporaryDir>();
        return folder->isValid();
    }
    void StopFixture()
    {
        QFile::setPermissions(folder->path(), WritableFolder);
        dialogs.reset();
        fake.reset();
        folder.reset();
    }

    std::unique_ptr<FakeDialogs> fake;
    std::unique_ptr<OrderedDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> folder;
};
