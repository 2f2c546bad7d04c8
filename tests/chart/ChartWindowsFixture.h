// A program with the service form and the two chart windows, offscreen, for the window checks.
#pragma once

#include "chart/DataForm.h"
#include "chart/KartForm.h"
#include "core/Planets.h"
#include "shell/Tech.h"
#include "support/QtApp.h"
#include "support/SourceDirs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qor::chart {

// Each test gets a fresh temporary folder with the planet data, texts and error sound copied in, a
// program built on it, and the Tech, chart and data forms wired to that program.
class ChartWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qor::test::QtApp();
        const std::filesystem::path src = std::filesystem::path(qor::test::SourceDir()) / "data";
        for (const char* f : {"PLANETS.NDX", "PLANETS.DAT", "rtext.txt", "etext.txt", "Error.wav"})
            std::filesystem::copy_file(src / f, dir / f);
        ui::Screen().SetDialogs(&dialogs);
        p = std::make_unique<shell::Program>(dir.path());
        // Only the file name is kept, so checks compare against plain names such as "Error.wav".
        ui::Screen().PlaySound = [this](const std::filesystem::path& wav) {
            sounds.push_back(wav.filename().string());
        };
        // Series 0 to 9 are loaded; a failed load ends SetUp, so the test body does not run.
        for (int i = 0; i <= 9; ++i) ASSERT_TRUE(LoadPlanetTerms(p->s, i).ok);
        // If the created form is not a TTech, the cast yields null and the next assertion stops
        // the test.
        tech = dynamic_cast<shell::TTech*>(ui::Screen().CreateForm("Tech"));
        ASSERT_NE(tech, nullptr);
        p->Tech = tech;
        // Both forms take the program by reference, so they are built only after p exists and its
        // Tech is set.
        kart = new TKartForm(*p);
        data = new TDataForm(*p);
        data->LoadDataCaptions();
        p->Flags.Ready = true;
        p->Flags.ScreenMode = 'V';
    }
    void TearDown() override {
        // The program goes first and the dialogs are unhooked after it, the reverse of SetUp's
        // order.
        p.reset();
        ui::Screen().SetDialogs(nullptr);
    }

    qor::test::TempDir dir;
    ui::AnsweringDialogs dialogs;
    std::unique_ptr<shell::Program> p;
    std::vector<std::string> sounds;
    shell::TTech* tech = nullptr;
    TKartForm* kart = nullptr;
    TDataForm* data = nullptr;
};

} // namespace qor::chart
