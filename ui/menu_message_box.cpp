/*
 * Fills one shared list with the widgets of the open box and passes the focus between that list
 * and the screen's. Every change goes through showMessageBox, which stores the kind, empties the
 * list, has one of three layouts refill it and then moves the focus. The widgets are globals
 * placed anew for each box, so the list owns nothing. Text a box needs must be stored before its
 * layout runs, because the layout asks messageBoxText for it at once.
 */
#include "ui/menu_message_box.h"

#include "base/global_order.h"
#include "campaign/profile.h"
#include "render/shared_media.h"
#include "ui/menu_layout.h"
#include "ui/text_format.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa {

MessageBoxKind messageBoxKind = MessageBoxKind::None;
// The priority fixes when this vector is constructed relative to prioritised globals in other
// source files; declaration order settles that only within one file.
[[gnu::init_priority(global_order::kUi)]] std::vector<Widget*> messageBoxWidgets;
int messageBoxFocus = 0;

namespace {

// The text of the open failure notice.
std::string failure;
ProfileEntry askedAbout;

constexpr int cx = uiSpace.x / 2;
constexpr int cy = uiSpace.y / 2;
constexpr Rect kBoxPanel{cx - 245, cy - 95, cx + 245, cy + 95};
// Both corners coincide, so this is a point, not an area: 70 below the middle and 25 above the
// panel's lower edge.
constexpr Rect kButtonLine{cx, cy + 70, cx, cy + 70};

// The order of these calls matters: widgets are drawn and stepped through in list order, so the
// panel goes in first and lies beneath the rest.
void place(Widget& widget, const Rect& rect) {
  widget.setRect(rect);
  messageBoxWidgets.push_back(&widget);
}

void placeText(MessageBoxKind kind) {
  messageLabel.setText(messageBoxText(kind));
  messageLabel.setAlignment(AlignCentre | AlignMiddle);
  place(messageLabel, {cx, cy - 30, cx, cy - 30});
}

void layoutConfirmation(MessageBoxKind kind) {
  place(boxPanel, kBoxPanel);
  place(boxCancelButton, {cx, kButtonLine.y0, cx + 150, kButtonLine.y1});
  place(boxOkButton, {cx - 150, kButtonLine.y0, cx, kButtonLine.y1});
  placeText(kind);
}

void layoutNotice(MessageBoxKind kind) {
  place(boxPanel, kBoxPanel);
  place(boxOkCentreButton, kButtonLine);
  placeText(kind);
}

void layoutReplies() {
  const int message = mailList.selected;
  replyOptions.clear();
  for (int i = 0; i < profile.replyCount(message); ++i) replyOptions.addItem(profile.replyText(message, i));
  // The width is set first with no height; relayout settles the height, which is then read back to
  // centre list and button together. With a list of 200 and a line height of 20, total is 236: the
  // list starts 118 above the middle, the panel reaches 138, and 20 stays free above the list.
  replyOptions.setRect({cx - 240, 0, cx + 240, 0});
  replyOptions.relayout();
  const int listHeight = replyOptions.getRect().y1 - replyOptions.getRect().y0;
  const int lineAndGap = largeFont.lineHeight() + 16;
  const int total = listHeight + lineAndGap;
  const int y = (uiSpace.y - total) / 2;
  place(boxPanel, {cx - 260, cy - (total / 2 + 20), cx + 260, cy + (total / 2 + 20)});
  place(replyOptions, {cx - 240, y, cx + 240, y + listHeight});
  const int buttonLine = y + listHeight + lineAndGap;
  place(boxCancelCentreButton, {cx, buttonLine, cx, buttonLine});
}

Widget* focusedIn(const std::vector<Widget*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index]->focused() ? list[index] : nullptr;
}

}  // namespace

std::string messageBoxText(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::ConfirmExit:
      if (getUiState() == UiState::NewProfile) return "You have no profile.  Are you\nsure you want to exit the game?";
      if (getUiState() == UiState::ProfileSelect) {
        return "Are you sure you want to exit\nthe game without choosing a profile?";
      }
      return "Are you sure you want to exit?";
    case MessageBoxKind::ProfileExists:
      return "That profile already exists.";
    case MessageBoxKind::ConfirmDelete:
      return "Delete profile \"" + truncateText(askedAbout.shownName, 17, 4) + "\"?";
    case MessageBoxKind::NameRequired:
      return "Please enter a profile name.";
    case MessageBoxKind::UnreadMail:
      return "You have unread emails.";
    case MessageBoxKind::NoMissionChosen:
      return "You have not chosen your squads mission.";
    case MessageBoxKind::SpecialMissionNote:
      return "Please take note of your special mission.";
    case MessageBoxKind::NoShipChosen:
      return "You have not chosen your ship.";
    case MessageBoxKind::ConfirmManual:
      return "Minimise the game to launch pilot's manual?";
    case MessageBoxKind::SaveFailed:
    case MessageBoxKind::LoadFailed:
      return failure;
    case MessageBoxKind::ReplyOptions:
    case MessageBoxKind::None:
      break;
  }
  return "";
}

void showSaveFailure(const std::string& file, const std::string& reason, std::string_view consequence) {
  failure = saveFailureText(file, reason, consequence);
  showMessageBox(MessageBoxKind::SaveFailed);
}

void showLoadFailure(const std::string& shownName) {
  failure = "Could not load the profile \"" + truncateText(shownName, 17, 4) +
            "\":\nits player file is unreadable or damaged.";
  showMessageBox(MessageBoxKind::LoadFailed);
}

const ProfileEntry& profileAskedAbout() { return askedAbout; }

void showMessageBox(MessageBoxKind kind) {
  // Must come before the list is emptied: the widget outlives the box and would otherwise keep its
  // focus.
  if (Widget* focused = focusedIn(messageBoxWidgets, messageBoxFocus)) focused->setFocus(FocusMode::Lose);
  if (kind == MessageBoxKind::ConfirmDelete) {
    const int index = profileList.selected;
    // Stored before the layout, which puts this name into the question; a selection outside the
    // list gives a blank entry.
    askedAbout = index >= 0 && index < profileList.count() ? profileList.entries[index] : ProfileEntry();
  }
  messageBoxKind = kind;
  messageBoxWidgets.clear();
  messageBoxFocus = 0;
  switch (kind) {
    case MessageBoxKind::ConfirmExit:
    case MessageBoxKind::ConfirmDelete:
    case MessageBoxKind::ConfirmManual:
      layoutConfirmation(kind);
      break;
    case MessageBoxKind::ReplyOptions:
      layoutReplies();
      break;
    case MessageBoxKind::None:
      break;
    default:
      layoutNotice(kind);
      break;
  }
  // An empty screen list has no widget to touch. When one box replaces another, the screen's
  // widget has already lost its focus, so the inner test skips it.
  if (focusIndex < static_cast<int>(activeWidgets.size())) {
    Widget& screenWidget = *activeWidgets[focusIndex];
    if (kind == MessageBoxKind::None) {
      screenWidget.setFocus(FocusMode::Restore);
    } else if (screenWidget.focused()) {
      screenWidget.setFocus(FocusMode::Lose);
    }
  }
  focusFirstWidget(messageBoxWidgets, messageBoxFocus);
  noteScreenRebuilt();
}

}  // namespace karvossa
