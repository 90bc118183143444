// The picture <build>/game/widgets.png: every kind of widget of the menus and the PAD in its states (normal,
// focused, disabled, pressed), on three screens stacked: the main menu with the profile widgets, the settings
// rows, and the PAD.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/input_action.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "render/tiled_image.h"
#include "tests/ui/menu_screen_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/menu_layout.h"
#include "ui/ui_state.h"
#include "ui/widget_drawing.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

using testing::UiFrame;

// In the order in which setStates treats the four widgets of a kind, so index and caption belong
// together.
constexpr const char* kStates[] = {"normal", "focused", "disabled", "pressed"};

class WidgetPictureTest : public testing::MenuScreenTest {
 protected:
  void TearDown() override {
    // The test changes the shared interface state and the status text source. Both are put back
    // before the base fixture takes its own things down.
    enterUiState(UiState::InFlight);
    setStatusTextSource(nullptr);
    MenuScreenTest::TearDown();
  }

  // The scene the menus stand over: a dark sky with a faint glow low on the left.
  void drawBackdrop() {
    fillGradientQuad(0, 0, 1024, 768, {0.02f, 0.03f, 0.06f, 1}, {0.07f, 0.06f, 0.1f, 1});
    glEnable(GL_BLEND);
    // Adds the glow to the sky instead of covering it: where its alpha reaches 0.5 it adds 0.05
    // red, 0.06 green and 0.1 blue, and where alpha is 0 nothing.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    fillGradientQuad(0, 400, 1024, 768, {0.1f, 0.12f, 0.2f, 0}, {0.1f, 0.12f, 0.2f, 0.5f});
    glDisable(GL_BLEND);
  }

  void stateCaption(const char* text, int x, int y) {
    // The backdrop leaves blending off, so each caption turns it on for itself and sets its own
    // colour.
    glEnable(GL_BLEND);
    glColor4f(0.55f, 0.6f, 0.7f, 1);
    standardFont.drawText(text, {x, y}, {0, 0}, 0);
  }

  // Puts the four widgets in their states: the second focused, the third disabled, the fourth pressed by the
  // given press.
  template <typename W>
  void setStates(std::vector<std::unique_ptr<W>>& widgets, const std::function<void(W&)>& press) {
    // Works on indexes 1 to 3, so it needs four widgets. Two of them hold the focus at the same
    // time, which is possible because the widgets are addressed directly.
    widgets[1]->setFocus(FocusMode::Restore);
    widgets[2]->setEnabled(false);
    // The fourth gets the focus before the press, so that a press made of keys reaches a focused
    // widget.
    widgets[3]->setFocus(FocusMode::Restore);
    press(*widgets[3]);
  }

  // Draws the widgets twice, the second time when every reveal has finished.
  UiFrame drawScreen(const std::vector<Widget*>& widgets, const std::function<void()>& decorate) {
    // Runs after the callers have set rects, texts and items, since the layout is worked out from
    // them.
    for (Widget* w : widgets) w->relayout();
    beginScreen();
    // Only starts the reveals at second 1. Its pixels are wiped by the clear that follows, and the
    // draw at second 40 finds the reveals 39 seconds old.
    for (Widget* w : widgets) w->draw(1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawBackdrop();
    // Comes after the backdrop and before the widgets, so captions lie on the sky and a widget may
    // cover them. A caller can also use it to act on widgets between the two draws.
    decorate();
    for (Widget* w : widgets) w->draw(40);
    return endScreen();
  }

  // Takes the commands and captures that the made-up presses set off, so that none of them starts
  // anything.
  testing::RecordingMenus menus;
};

template <typename W, typename... Args>
std::vector<std::unique_ptr<W>> fourOf(Args... args) {
  std::vector<std::unique_ptr<W>> widgets;
  // The arguments are passed on as they are and not moved, so all four widgets are built from the
  // same values.
  for (int i = 0; i < 4; ++i) widgets.push_back(std::make_unique<W>(args...));
  return widgets;
}

TEST_F(WidgetPictureTest, TheWholeSetInItsStates) {
  ModelHandle ship(ResourceCache::acquireModel("Models/Humans/Barracuda.model"));
  // The model is only asked for above. Loading it here, before any screen is built, has it ready
  // when the ship buttons draw.
  ResourceCache::loadPending();
  TiledImage planet;
  planet.load("Images/Environment/Planet3.jpg");
  std::vector<UiFrame> screens;

  // The main menu: letterbox, menu buttons, the profile list, the name entry and a box's choices.
  {
    // The state is entered before the shared widgets are filled and drawn for this screen.
    enterUiState(UiState::MainMenu);
    letterboxBar.setRect(menuArea);
    const char* captions[] = {"Start", "Profile", "Manual", "Exit"};
    std::vector<std::unique_ptr<MenuButton>> buttons;
    for (int i = 0; i < 4; ++i) {
      buttons.push_back(std::make_unique<MenuButton>(12 + i, captions[i], AlignMiddle, "Change current profile."));
      buttons[i]->setRect({180, 180 + 50 * i, 400, 220 + 50 * i});
    }
    setStates<MenuButton>(buttons, [](MenuButton&) {});
    setStatusTextSource([] { return "Change current profile."; });
    auto entries = fourOf<TextEntry>(5, "");
    const char* names[] = {"Harlan Voss", "Dax Ormond", "Ilse Brandt", "Teodor Kasimir"};
    for (int i = 0; i < 4; ++i) {
      entries[i]->setRect({600, 170 + 44 * i, 960, 200 + 44 * i});
      entries[i]->setText(names[i]);
    }
    // The fourth entry lies from y 302 to 332, so the click at 320 falls inside it and selects the
    // whole name.
    setStates<TextEntry>(entries, [](TextEntry& e) { e.onMouseButton(testing::doubleClick(700, 320)); });
    profileList.entries = {{"Harlan Voss", ""}, {"Dax Ormond", ""}, {"Ilse Brandt", ""}};
    profileList.setRect({180, 400, 420, 500});
    profileList.selected = 0;
    // The chosen profile and the cursor are on different rows, so the picture shows the two marks
    // apart.
    profileList.cursor = 1;
    profileList.setFocus(FocusMode::Restore);
    // The list is shared and may hold items from elsewhere, so it is emptied first.
    replyOptions.clear();
    replyOptions.addItem("Pay the fine and keep quiet.");
    replyOptions.addItem("Refuse. They can add it to the debt, like everything else.");
    // The rect has no height. The list finds its own from the wrapped items when drawScreen lays
    // it out.
    replyOptions.setRect({600, 410, 960, 410});
    replyOptions.setFocus(FocusMode::Restore);
    // Set after the focus, so it holds whichever row the focus would pick.
    replyOptions.selected = 1;
    boxPanel.setRect({580, 395, 980, 560});
    // Widgets are drawn in this order: the bar and the panel come first, so that the rest lies on
    // top of them.
    std::vector<Widget*> all{&letterboxBar, &boxPanel};
    for (auto& b : buttons) all.push_back(b.get());
    for (auto& e : entries) all.push_back(e.get());
    all.push_back(&profileList);
    all.push_back(&replyOptions);
    screens.push_back(drawScreen(all, [&] {
      for (int i = 0; i < 4; ++i) {
        // Twelve below the top of the button in the same row. The entries stand 44 apart instead
        // of 50, so their captions need a step of their own.
        stateCaption(kStates[i], 60, 192 + 50 * i);
        stateCaption(kStates[i], 510, 178 + 44 * i);
      }
      stateCaption("profiles", 60, 410);
      stateCaption("choices", 510, 420);
    }));
    // These two widgets are shared and outlive the block, so they must not carry their focus into
    // the next screen. The buttons and entries simply go away.
    profileList.setFocus(FocusMode::Lose);
    replyOptions.setFocus(FocusMode::Lose);
  }

  // The settings rows: check boxes, sliders, drop-down lists and binding rows in two panels.
  {
    enterUiState(UiState::VideoSettings);
    letterboxBar.setRect(menuArea);
    // The panels are local and the drawing list holds plain pointers, which is enough because
    // drawScreen finishes before the block ends.
    Panel left(0.4f), right(0.4f);
    left.setRect({20, 126, 502, 642});
    right.setRect({522, 126, 1004, 642});
    auto checks = fourOf<CheckBox>(24, "Fullscreen", "");
    auto sliders = fourOf<Slider>(29, "Level of Detail", "");
    auto rows = fourOf<BindingRow>(40, "Fire", "", 1, false);
    auto lists = fourOf<DropDownList>(23, "Resolution", "");
    InputAction fire("Fire");
    fire.addBinding(DeviceType::Key, 0, SDLK_LCTRL, PositiveAxis);
    fire.addBinding(DeviceType::MouseButton, 0, 1, PositiveAxis);
    const float values[] = {0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 4; ++i) {
      checks[i]->setRect({40, 146 + 32 * i, 482, 178 + 32 * i});
      // The normal and focused boxes stay empty, the disabled and pressed ones are ticked, so both
      // looks appear.
      checks[i]->checked = i >= 2;
      sliders[i]->setRect({40, 310 + 32 * i, 482, 342 + 32 * i});
      sliders[i]->setValue(values[i]);
      rows[i]->setRect({40, 474 + 20 * i, 482, 494 + 20 * i});
      rows[i]->setBinding(&fire);
      lists[i]->setRect({542, 146 + 32 * i, 984, 178 + 32 * i});
      for (const char* mode : {"640x480", "800x600", "1024x768", "1280x1024", "1600x1200"}) lists[i]->addItem(mode, 0);
      // The first list shows 800x600 and the others 1024x768, which also leaves the opened one a
      // row below to move to.
      lists[i]->select(i == 0 ? 1 : 2);
    }
    setStates<CheckBox>(checks, [](CheckBox& c) { c.checked = true; });
    // The fourth slider begins at y 406, and the press at 414 hits the right end of its track,
    // where the value is 1. No release follows, so it is drawn while held.
    setStates<Slider>(sliders, [](Slider& s) { s.onMouseButton(testing::buttonPress(482 - 5, 318 + 96)); });
    // Enter makes the row wait for input. The recorder never completes the capture, so the row is
    // still waiting when it is drawn.
    setStates<BindingRow>(rows, [](BindingRow& r) { r.onKey(testing::enterKey()); });
    setStates<DropDownList>(lists, [](DropDownList& d) {
      d.onKey(testing::enterKey());
      // Moves the open list from index 2 to 3, so it is drawn open at 1280x1024.
      d.onKey(testing::keyPress(SDLK_DOWN));
    });
    std::vector<Widget*> all{&letterboxBar, &left, &right};
    for (auto& w : checks) all.push_back(w.get());
    for (auto& w : sliders) all.push_back(w.get());
    for (auto& w : rows) all.push_back(w.get());
    // The lists come last, and the open one last of all, so its rows cover what lies below them.
    for (auto& w : lists) all.push_back(w.get());
    // Only the left and top are given and read: the corner where each kind of control begins.
    const Rect captionPlaces[] = {{40, 146}, {40, 310}, {40, 474}, {542, 146}};
    screens.push_back(drawScreen(all, [&] {
      for (const Rect& at : captionPlaces) {
        for (int i = 0; i < 4; ++i) {
          // The binding rows, which start at 474, are 20 high and the others 32. The caption is
          // placed to centre 16 pixels in the row: 8 down in a tall row, 2 in a low one.
          const int step = at.y0 == 474 ? 20 : 32;
          stateCaption(kStates[i], at.x0 + 100, at.y0 + step * i + (step - 16) / 2);
        }
      }
    }));
  }

  // The PAD: frame, entries, text buttons, labels, picture and ship buttons, inbox, archive and text views.
  {
    enterUiState(UiState::PadHome);
    padFrame.setRect(padRect);
    padFrame.setTitle("PAD Version 3.0 / Home");
    const char* entryCaptions[] = {"Emails", "Mission", "Ship", "Archive"};
    std::vector<std::unique_ptr<PadEntryButton>> entries;
    for (int i = 0; i < 4; ++i) {
      entries.push_back(std::make_unique<PadEntryButton>(66 + i, entryCaptions[i]));
      entries[i]->setRect({200, 184 + 22 * i, 400, 204 + 22 * i});
    }
    entries[0]->status = "2 new";
    entries[1]->status = "3 offers";
    entries[2]->status = "( unselected )";
    entries[3]->status = "14 documents";
    setStates<PadEntryButton>(entries, [](PadEntryButton&) {});
    auto backs = fourOf<TextButton>(1, "Back", AlignMiddle);
    for (int i = 0; i < 4; ++i) backs[i]->setRect({200, 284 + 22 * i, 300, 304 + 22 * i});
    // Arms the pulse of the fourth button, so that its look differs from the one that merely has
    // the focus.
    setStates<TextButton>(backs, [](TextButton& b) { b.armPulse(); });
    auto pictures = fourOf<ImageButton>(75);
    auto slots = fourOf<ModelButton>(80, 0.0f);
    for (int i = 0; i < 4; ++i) {
      // 126 wide and 140 apart, which leaves 14 between neighbours. The ship buttons below use the
      // same columns.
      pictures[i]->setRect({130 + 140 * i, 384, 256 + 140 * i, 478});
      // All four point to the one picture, which therefore has to stay loaded until the screen is
      // drawn.
      pictures[i]->picture = &planet;
      slots[i]->setRect({130 + 140 * i, 500, 256 + 140 * i, 594});
      // A plain pointer: the handle at the top of the test keeps the model alive.
      slots[i]->setModel(ship.get());
    }
    setStates<ImageButton>(pictures, [](ImageButton& p) { p.chosen = true; });
    setStates<ModelButton>(slots, [](ModelButton&) {});
    mailList.setRows({{"Your account, week 3", "Debt Office", true},
                      {"We miss you", "Mother", false},
                      {"Heard something", "Kell 41D", false}});
    // Given without height, like the reply list on the first screen.
    mailList.setRect({100, 120, 924, 120});
    mailList.setFocus(FocusMode::Step);
    // The focus by Step may choose a row itself, so the wanted one is set after it.
    mailList.selected = 1;
    archiveList.titles = {"Prison regulations", "Fighter classes", "The RizoRar", "The Duzevadod", "War report 12"};
    archiveList.setRect({700, 184, 900, 270});
    textView.setRect({700, 284, 900, 372});
    textView.clear();
    textView.addParagraph(
        "Squad seven flies cover for the carrier Varorove. Keep the bombers off the hangar doors and do not chase "
        "them into the field. Every ship you lose is added to your debt.",
        0, 1, 1, 1);
    textView.addPulsingText("Reward: $2,500,000", 0, 150, 1, 0.9f, 0.65f);
    shipView.setRect({700, 384, 900, 534});
    shipView.setModel(ship.get(), 0.4f);
    weekLabel.setRect(padTextRect);
    weekLabel.setText("Week 3");
    debtLabel.setRect(padTextRect);
    debtLabel.setText("Debt: $499,120,000");
    std::vector<Widget*> all{&padFrame};
    for (auto& w : entries) all.push_back(w.get());
    for (auto& w : backs) all.push_back(w.get());
    for (auto& w : pictures) all.push_back(w.get());
    for (auto& w : slots) all.push_back(w.get());
    for (Widget* w :
         std::initializer_list<Widget*>{&mailList, &archiveList, &textView, &shipView, &weekLabel, &debtLabel}) {
      all.push_back(w);
    }
    UiFrame pad = drawScreen(all, [&] {
      // The keys are sent between the two draws, when the list is already laid out and has been
      // drawn once. Enter stands between two Downs, so the row it acts on is not the one where the
      // keys end.
      archiveList.setFocus(FocusMode::Restore);
      archiveList.onKey(testing::keyPress(SDLK_DOWN));
      archiveList.onKey(testing::enterKey());
      archiveList.onKey(testing::keyPress(SDLK_DOWN));
      for (int i = 0; i < 4; ++i) {
        stateCaption(kStates[i], 124, 184 + 22 * i);
        stateCaption(kStates[i], 124, 286 + 22 * i);
        stateCaption(kStates[i], 130 + 140 * i, 480);
        stateCaption(kStates[i], 130 + 140 * i, 596);
      }
    });
    screens.push_back(std::move(pad));
    // Shared widgets again, so the focus is taken back before the test ends.
    mailList.setFocus(FocusMode::Lose);
    archiveList.setFocus(FocusMode::Lose);
  }

  UiFrame picture;
  // The frames are equally wide, so appending their pixels stacks them: three screens of 1024 by
  // 768 make a picture 2304 high.
  for (const UiFrame& screen : screens) picture.rgb.insert(picture.rgb.end(), screen.rgb.begin(), screen.rgb.end());
  // Saved before the checks, so the picture is there to look at even when one of them fails.
  picture.savePng(KARVOSSA_GAME_DIR "/widgets.png");
  // A screen has 786432 pixels, so 20000 is under three percent. This only catches a screen that
  // stayed nearly empty; the looks are judged by eye.
  for (const UiFrame& screen : screens) EXPECT_GT(screen.litCount({0, 0, 1024, 768}), 20000);
  // Released in the body, while the GL context of the fixture still exists.
  planet.release();
}

}  // namespace
}  // namespace karvossa
