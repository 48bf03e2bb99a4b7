/*
 * Follows a JSON file through the two ways of editing it: the explorers, which show one level as
 * rows, and the raw text editor. Both work on one shared tree held by VelkJSONExplorer, which is
 * filled when the file is opened and let go after it is left. Edits reach the tree at once, but
 * the file is written only when the outermost screen is left or the raw text is saved. Tests
 * therefore check the tree, the screen and the file separately, and settle() lets a screen change
 * finish before the next look.
 */
#include "addons/JSONEditor.h"
#include "addons/VelkAddOnJSONExplorers.h"
#include "addons/VelkJSONExplorer.h"
#include "platform/core/FileContents.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/TextField.h"
#include "runtime/DocumentsDirectory.h"
#include "tests/addons/AddOnsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using fixtures::writeFile;

// Each test starts in the browser of the Harbour folder with boat.json listed. The file is only
// opened by openBoat, so a test can change it or the colours first.
class JsonEditingTest : public fixtures::AddOnScreensFixture {
protected:
    void SetUp() override {
        AddOnScreensFixture::SetUp();
        // The uneven spacing makes a compact rewrite easy to tell from the untouched file, and the
        // keys are not in alphabetical order, so sorting would show. The values cover a number, a
        // string, an object, a mixed array and null.
        writeFile(folder() / "boat.json",
                  "{ \"speed\": 12,\n  \"name\": \"boat\",\n  \"sails\": {\"count\": 2},"
                  " \"crew\": [\"ann\", {\"rank\": 1}, true], \"port\": null }");
        browser = makeBrowser(R"({"addOnURL": "http://127.0.0.1:9/addons/Harbour.mcpack"})");
        navigation = showStack(browser);
    }

    fs::path folder() const { return documents() / "Harbour"; }
    // An unreadable file gives an empty string, which fails the comparisons that follow.
    std::string saved() const { return platform::readFileContents(folder() / "boat.json").value_or(""); }

    template <class Explorer = VelkJSONExplorerViewController> std::shared_ptr<Explorer> top() const {
        // Null when the top controller is of another kind, so this also serves as a test of which
        // screen is showing.
        return std::dynamic_pointer_cast<Explorer>(navigation->topViewController());
    }

    // Needs the browser on top. Gives null when the file was refused or its root isn't an object.
    std::shared_ptr<VelkAddOnJSONDictionaryExplorer> openBoat() {
        touches().tap(*labelShowing("boat.json"));
        settle();
        return top<VelkAddOnJSONDictionaryExplorer>();
    }

    // Rows follow the file's key order: 0 speed, 1 name, 2 sails, 3 crew, 4 port.
    std::shared_ptr<JsonValueCell> row(const VelkJSONExplorerViewController& explorer, int index) const {
        return std::dynamic_pointer_cast<JsonValueCell>(explorer.tableView->cellForRowAt({0, index}));
    }

    // What typing into a row's field does: the row decides, and the field applies what it lets through.
    static void edit(JsonTextCell& cell, platform::ui::TextRange range, const std::string& replacement) {
        auto& field = *cell.textField;
        // The question is also where the row passes the edit to the tree, so calling it matters
        // even if the field's text is ignored. The range is a start and a length: {2, 0} inserts
        // at 2, and {0, 1} replaces the first character.
        if (cell.textFieldShouldChangeCharactersIn(field, range, replacement)) {
            std::string text = field.text();
            platform::ui::replaceRange(text, range, replacement);
            field.setText(text);
        }
    }

    bool answerAlert(std::string_view title) const {
        const auto alert =
            std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->visibleViewController());
        // False when no alert is showing or it doesn't take the answer.
        return alert != nullptr && alert->answer(title);
    }

    std::shared_ptr<AddOnBrowserViewController> browser;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(JsonEditingTest, ExplorerEditsGoIntoTheTreeAndLeavingSavesItCompactlyInItsOrder) {
    fs::create_directories(folder());
    auto explorer = openBoat();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->title(), "boat.json");
    const auto& items = explorer->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->systemItem(), platform::ui::SystemItem::Compose);
    EXPECT_EQ(items[1]->systemItem(), platform::ui::SystemItem::Add);
    // While a file is open, the current directory is the path of the file itself; leaving has to
    // set it back to the folder.
    EXPECT_EQ(VelkFileManager::shared().currentDir().lastPathComponent(), "boat.json");

    auto speed = std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 0));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->keyLabel->text(), "speed");
    edit(*speed, {2, 0}, "7");
    // The field shows 127x, which is no number, so the tree keeps 127, the last value that was
    // one. The saved text below confirms it.
    edit(*speed, {3, 0}, "x");
    EXPECT_EQ(speed->textField->text(), "127x");
    EXPECT_EQ(std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 4))->textField->text(), "<null>");

    ASSERT_NE(touches().tap(*row(*explorer, 2)), nullptr);
    settle();
    auto sails = top<VelkAddOnJSONDictionaryExplorer>();
    ASSERT_NE(sails, nullptr);
    EXPECT_EQ(sails->title(), "sails");
    edit(*std::dynamic_pointer_cast<JsonTextCell>(row(*sails, 0)), {0, 1}, "5");
    // Going back one level doesn't save: the file still has its old count with the original
    // spacing, while the tree already holds 5.
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(saved().find("\"count\": 2") != std::string::npos, true);

    explorer->explorerViewControllerWillAdd(VelkJSONExplorerType::toggle);
    settle();
    auto nameAlert =
        std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->visibleViewController());
    ASSERT_NE(nameAlert, nullptr);
    // A name already in use is refused. The alert has to be dismissed before the next try, which
    // uses Speed: names that differ in case count as different, and a new toggle starts as false.
    std::dynamic_pointer_cast<platform::ui::TextField>(nameAlert->textFields().front())->setText("speed");
    ASSERT_TRUE(answerAlert("OK"));
    EXPECT_EQ(alertTitle(), "Cannot have duplicate properties");
    platform::ui::AlertView::current()->tapButton(0);
    explorer->explorerViewControllerWillAdd(VelkJSONExplorerType::toggle);
    settle();
    std::dynamic_pointer_cast<platform::ui::TextField>(
        std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->visibleViewController())
            ->textFields()
            .front())
        ->setText("Speed");
    ASSERT_TRUE(answerAlert("OK"));
    // Deletes row 1, name. Five keys plus Speed less this one leaves five rows.
    explorer->commitEditingStyle(*explorer->tableView, platform::ui::TableViewCellEditingStyle::Delete,
                                 {0, 1});
    EXPECT_EQ(explorer->tableView->numberOfRowsInSection(0), 5);

    // Leaving the outermost explorer writes the file. The order is kept, the added key comes last
    // and null stays null.
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(
        saved(),
        R"({"speed":127,"sails":{"count":5},"crew":["ann",{"rank":1},true],"port":null,"Speed":false})");
    EXPECT_EQ(VelkFileManager::shared().currentDir(),
              documentsDirectoryURL().appendingPathComponent("Harbour"));
    // The shared tree must be gone after leaving, so that the next file opened doesn't meet the
    // old one.
    EXPECT_EQ(VelkJSONExplorer::shared()->jsonObject, nullptr);
}

TEST_F(JsonEditingTest, TextRowsApplyEachEditAtItsRange) {
    fs::create_directories(folder());
    auto explorer = openBoat();
    auto name = std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 1));
    auto speed = std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 0));
    auto port = std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 4));
    struct Case {
        std::shared_ptr<JsonTextCell> cell;
        platform::ui::TextRange range;
        std::string replacement;
        EditableJson stored;
    };
    // The cases build on each other, each starting from the text the last one left: boat, a boat,
    // a boa, boa. Emptying the speed field keeps 12 in the tree, as there is no number to store;
    // -7 and then .5 at position 2 give -7.5. Typing into the null row leaves null.
    for (const auto& [cell, range, replacement, stored] : std::vector<Case>{{name, {0, 0}, "a ", "a boat"},
                                                                            {name, {5, 1}, "", "a boa"},
                                                                            {name, {0, 2}, "", "boa"},
                                                                            {speed, {0, 2}, "", 12},
                                                                            {speed, {0, 0}, "-7", -7},
                                                                            {speed, {2, 0}, ".5", -7.5},
                                                                            {port, {0, 0}, "x", nullptr}}) {
        SCOPED_TRACE(replacement);
        edit(*cell, range, replacement);
        EXPECT_EQ((*VelkJSONExplorer::shared()->jsonObject)[cell->keyLabel->text()], stored);
    }
}

TEST_F(JsonEditingTest, TheRawEditorShowsTheEditedTreeRefusesBadTextAndSaves) {
    fs::create_directories(folder());
    auto explorer = openBoat();
    edit(*std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 0)), {0, 2}, "40");
    // Nothing has been saved yet, so the 40 in the raw text can come only from the shared tree.
    explorer->swapViewControllers();
    settle();
    auto editor = top<JSONEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->jsonEditingBox->text().find("\"speed\": 40"), std::string::npos);
    ASSERT_EQ(editor->navigationItem()->rightBarButtonItems().size(), 2U);
    editor->swapViewControllers();
    settle();
    // Swapping back returns to the very same explorer, whereas the next swap makes a new editor
    // with fresh text.
    EXPECT_EQ(top(), explorer);
    explorer->swapViewControllers();
    settle();
    auto second = top<JSONEditor>();
    EXPECT_NE(second, editor);

    // The text breaks off after six characters. Saving reports the error and, once the alert is
    // dismissed, the cursor stands at 6, where the parser ran out of input; the editor stays open.
    second->jsonEditingBox->setText("{\"a\": ");
    second->saveTapped();
    EXPECT_FALSE(alertTitle().empty());
    platform::ui::AlertView::current()->tapButton(0);
    EXPECT_EQ(second->jsonEditingBox->selectedRange().location, 6U);
    EXPECT_EQ(top<JSONEditor>(), second);

    // The root may change from an object to an array. Saving then returns to the browser instead
    // of an explorer, whose rows were made for the old root.
    second->jsonEditingBox->setText("[1, {\"b\": true}]");
    second->saveTapped();
    settle();
    EXPECT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(saved(), R"([1,{"b":true}])");
    EXPECT_EQ(VelkFileManager::shared().currentDir(),
              documentsDirectoryURL().appendingPathComponent("Harbour"));
}

// A dark configured text colour on a dark bar: the save button takes a colour that reads.
TEST_F(JsonEditingTest, TheSaveButtonReadsOnTheBar) {
    fs::create_directories(folder());
    const platform::graphics::Color bar{0.2, 0.28, 0.36, 1};
    navigation->navigationBar()->setBarTintColor(bar);
    // The first text colour is nearly as dark as the bar, so white takes its place; the second is
    // a light yellow that reads well and is kept as it is.
    for (const auto& [text, tint] :
         {std::pair{platform::graphics::Color::fromWhite(0.125), platform::graphics::colors::white},
          {platform::graphics::Color{1, 0.9, 0.3, 1}, platform::graphics::Color{1, 0.9, 0.3, 1}}}) {
        // Set before the file is opened, since the button takes its colour when the editor is
        // made.
        VelkFileManager::shared().textColor = text;
        openBoat()->swapViewControllers();
        settle();
        const auto editor = top<JSONEditor>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->saveButton->tintColor(), tint);
        EXPECT_GE(platform::graphics::contrastRatio(*editor->saveButton->tintColor(), bar), 3);
        // Goes back to the browser so that the next pass can tap the file again.
        navigation->popToRootViewController(false);
        settle();
    }
}

TEST_F(JsonEditingTest, LeavingRightAfterASwapStillSaves) {
    fs::create_directories(folder());
    auto explorer = openBoat();
    edit(*std::dynamic_pointer_cast<JsonTextCell>(row(*explorer, 1)), {4, 0}, "s");
    explorer->swapViewControllers();
    // There is no settle() after the swap or before the file is read, so the save must happen
    // within the pop itself, even with the swap just begun.
    navigation->popViewController(false);
    EXPECT_NE(saved().find("\"name\":\"boats\""), std::string::npos);
}

TEST_F(JsonEditingTest, ArrayRowsAreNumberedAndFollowTheirElementsAfterADeletion) {
    fs::create_directories(folder());
    auto explorer = openBoat();
    touches().tap(*row(*explorer, 3));
    settle();
    auto crew = top<VelkAddOnJSONArrayExplorer>();
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->title(), "crew");
    // Elements of an array have no names, so the new object is appended at once with no alert,
    // making four rows out of three.
    crew->explorerViewControllerWillAdd(VelkJSONExplorerType::dictionary);
    ASSERT_EQ(crew->tableView->numberOfRowsInSection(0), 4);
    EXPECT_EQ(row(*crew, 3)->keyLabel->text(), "Element 4");
    EXPECT_EQ(row(*crew, 1)->keyLabel->text(), "Element 2");
    // Removing the first element moves the others up by one: the labels count from 1 again, and
    // the toggle that was at index 2 is now row 1.
    crew->commitEditingStyle(*crew->tableView, platform::ui::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(row(*crew, 0)->keyLabel->text(), "Element 1");
    auto flag = std::dynamic_pointer_cast<JsonToggleCell>(row(*crew, 1));
    ASSERT_NE(flag, nullptr);
    // The tap has to change the element at the row's new place. With the old index it would hit
    // the added object instead, which the comparison would show.
    touches().tap(*flag);
    EXPECT_EQ((*VelkJSONExplorer::shared()->jsonObject)["crew"],
              EditableJson::parse(R"([{"rank":1},false,{}])"));
}

TEST_F(JsonEditingTest, FilesThatGiveNoExplorerAreRefusedWithAnAlert) {
    fs::create_directories(folder());
    // Four ways to fail: text that breaks off, valid JSON whose root is a plain string with no
    // rows to show, an empty file, and a long run of brackets that are never closed.
    for (const char* contents :
         {"{\"broken\": ", "\"just text\"", "", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
        SCOPED_TRACE(contents);
        writeFile(folder() / "boat.json", contents);
        touches().tap(*labelShowing("boat.json"));
        settle();
        EXPECT_EQ(alertTitle(), "JSON File is in an unreadable format");
        // Dismissed in each pass, so that the next title read belongs to a new alert.
        platform::ui::AlertView::current()->tapButton(0);
        EXPECT_EQ(navigation->topViewController(), browser);
        // A refused file must not stay in the current directory, or the next tap would start from
        // the wrong path.
        EXPECT_EQ(VelkFileManager::shared().currentDir().lastPathComponent(), "Harbour");
    }
}

} // namespace
} // namespace harrowmere
