#pragma once

#include "addons/AddOnBrowserViewController.h"
#include "addons/VelkFileManager.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/TestFiles.h"
#include "tests/support/system/SystemFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace harrowmere::fixtures {

using testsupport::filesUnder;
using testsupport::writeFile;

// A fresh home whose documents folder exists.
class AddOnsFixture : public fixtures::SystemFixture {
protected:
    void SetUp() override;

    std::filesystem::path documents() const;
    static platform::Url url(const std::filesystem::path& path) { return platform::Url::fileUrl(path); }
};

// A pack folder with a manifest, a texture and a nested JSON file, packed as an archive.
std::string fixturePackArchive(const std::filesystem::path& workFolder);
std::string solidPng(int width, int height, std::uint32_t argb);

// The workshop's kinds registered, a key window, ads off and the network online.
class AddOnScreensFixture : public AddOnsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The browser of an item with these settings, made as the item factory makes it.
    std::shared_ptr<AddOnBrowserViewController> makeBrowser(std::string_view settingsJson);
    std::shared_ptr<VelkNavigationController> showStack(std::shared_ptr<platform::ui::ViewController> root);
    static std::string alertTitle();
    // The first label in the window showing exactly this text.
    std::shared_ptr<platform::ui::View> labelShowing(std::string_view text) const;
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }

    std::shared_ptr<VelkWindow> window;
};

} // namespace harrowmere::fixtures
