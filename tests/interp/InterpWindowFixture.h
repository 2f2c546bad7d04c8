// The interpretation windows in a program of their own (the shell's windows and these three,
// no start-up): a temporary program folder with the message texts, dialogs that tests answer.
#pragma once

#include "InterpTestSupport.h"
#include "interp/IntSet.h"
#include "interp/Interp.h"
#include "interp/InterpWindows.h"
#include "interp/Intxt.h"
#include "shell/Program.h"
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qor::interp {

namespace fs = std::filesystem;

// Fixture that builds a shell program over a temporary folder holding copies of the shipped
// message texts, registers the interpretation windows and keeps pointers to the three windows that
// Make looks up.
class InterpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        // The texts and sound are copied before Make, because Make builds the program over this
        // folder.
        for (const char* f : {"rtext.txt", "etext.txt", "English.txt", "Ding.wav"})
            fs::copy_file(fs::path(qor::test::SourceDir()) / "data" / f, dir / f);
        ui::Screen().SetDialogs(&dialogs);
        Make(false);
    }
    void TearDown() override {
        // The program and its windows go first, while the answering dialogs are still installed;
        // only then are the dialogs detached.
        program.reset();
        ui::Screen().SetDialogs(nullptr);
        // Flushes objects queued for deferred deletion, so none of them outlive this test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A new program in the language given, its windows made as the start-up makes them.
    void Make(bool english) {
        // The old program is destroyed before a new one is built over the same folder.
        program.reset();
        program = std::make_unique<shell::Program>(dir.path());
        program->s.EnglishMode = english;
        program->s.Report = &report;
        InterpServices services;
        // Tests decide which star names count as known by filling knownStars.
        services.StarKnown = [this](const std::string& name) { return knownStars.count(name) > 0; };
        reports = services.Reports;
        RegisterInterpWindows(*program, services);
        interp = ui::Screen().Ensure<TInterp>("Interp");
        intSet = ui::Screen().Ensure<TIntSet>("IntSet");
        intxt = ui::Screen().Ensure<TIntxt>("Intxt");
        ASSERT_TRUE(interp && intSet && intxt);
        // English texts are loaded only after the windows are registered, and only in English
        // mode.
        if (english) program->English.LoadEnglishTexts();
        interp->show();
    }
    shell::Program& P() { return *program; }
    ProgramState& S() { return program->s; }
    void Cmd(const std::string& target, const std::string& command) {
        program->Commands.RunUICommand(target, command);
    }
    std::string Value(const std::string& target) {
        return program->Commands.QueryUIValue(target, "");
    }

    test::TempDir dir;
    test::RecordingReport report;
    ui::AnsweringDialogs dialogs;
    std::set<std::string> knownStars;
    std::shared_ptr<InterpReports> reports;
    std::unique_ptr<shell::Program> program;
    // Looked up again on each Make; not owned by the fixture.
    TInterp* interp = nullptr;
    TIntSet* intSet = nullptr;
    TIntxt* intxt = nullptr;
};

} // namespace qor::interp
