/*
 * Lays out the PAD's home, inbox, message and archive pages by filling shared widgets from the
 * campaign data and placing them. Each page places the frame first and ends with layoutPadHeader,
 * which sets the title and the buttons and gives the picture to return. The message page takes its
 * mail from the inbox list's selection. It also disables both corner buttons, and the inbox page
 * enables them again.
 */
#include "ui/pad_screens.h"

#include <string>
#include <vector>

#include "audio/music_tracks.h"
#include "base/money_text.h"
#include "campaign/archive.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"
#include "world/world.h"

namespace karvossa {

namespace {

int lineHeight() { return fontLineHeight(standardFont); }

// The PAD's text area between the title line and the bottom line.
Rect padPageRect() {
  const int h = lineHeight();
  return {padRect.x0 + 14, padRect.y0 + h + 33, padRect.x1 - 14, padRect.y1 - h - 33};
}

// A mission turn of a campaign that is not over: a battle waits to be flown.
bool battleDue() { return profile.isMissionTurn() && !campaignOver(profile); }

// Empty once an offer is chosen, as -1 stands for no choice; a single offer is shown as special.
std::string missionStatus() {
  if (campaignOver(profile) || profile.selectedOffer != -1) return "";
  return profile.offers.size() == 1 ? "( special )" : "( unselected )";
}

// The list's selection may point at no mail, for example index 0 with an empty inbox.
bool validMessage(int index) { return index >= 0 && index < static_cast<int>(profile.inbox.size()); }

}  // namespace

// An empty sub-title marks the home page, which gets no Back button. Fly Mission and Next Week
// share one corner, so just one of them is placed.
MenuPicture layoutPadHeader(const std::string& subTitle) {
  const int h = lineHeight();
  if (!subTitle.empty())
    addWidgetAt(padBackButton, {padRect.x0 + 14, padRect.y1 - 22 - h, padRect.x0 + 114, padRect.y1});
  const bool due = battleDue();
  addWidgetAt(due ? flyMissionButton : nextWeekButton, cornerRect);
  padFrame.setTitle("PAD Version 3.0" + subTitle);
  return due ? MenuPicture::CellMissionDue : MenuPicture::Cell;
}

MenuPicture layoutPadHome() {
  world.setPaused(true, menuNow());
  setMusicMode(MusicMode::Cell);
  addWidgetAt(padFrame, padRect);
  const int h = lineHeight();
  int y = padRect.y0 + h + 33;
  // The lambda moves y on by two lines for each entry added, so an entry that is left out leaves
  // no hole: the archive entry closes up under whichever came before it.
  const auto addEntry = [&](PadEntryButton& entry, std::string status) {
    entry.status = std::move(status);
    addWidgetAt(entry, {padRect.x0 + 14, y, padRect.x1 - 14, y + h});
    y += 2 * h;
  };
  const int unread = profile.unreadCount();
  addEntry(emailsEntry, unread > 0 ? "( " + std::to_string(unread) + " unread )" : "");
  // Once the campaign is over the mission page says so on every turn; there is no ship left to choose.
  if (battleDue() || campaignOver(profile)) addEntry(missionEntry, missionStatus());
  if (battleDue()) addEntry(shipEntry, profile.chosenShipClass == -1 ? "( unselected )" : "");
  addEntry(archiveEntry, "");
  weekLabel.setFont(&boldFont);
  weekLabel.setText("Week: " + std::to_string(profile.week()));
  addWidgetAt(weekLabel, padTextRect);
  debtLabel.setFont(&boldFont);
  debtLabel.setText("Debt to Society: " + formatMoney(profile.debt));
  addWidgetAt(debtLabel, padTextRect);
  return layoutPadHeader("");
}

MenuPicture layoutPadInbox() {
  addWidgetAt(padFrame, padRect);
  // Rows keep the inbox order, because the message page uses the selected row's index as the
  // message index.
  std::vector<MailRow> rows;
  for (int i = 0; i < static_cast<int>(profile.inbox.size()); ++i) {
    MailRow row;
    bool read = false;
    profile.messageHeader(i, row.subject, row.sender, read);
    row.dimmed = read;
    rows.push_back(std::move(row));
  }
  mailList.setRows(std::move(rows));
  const int h = lineHeight();
  // Starts a line lower than the other pages' contents to make room for the frame's Subject and
  // Sender heads.
  addWidgetAt(mailList, {padRect.x0, padRect.y0 + 55 + 2 * h, padRect.x1, padRect.y1 - 55 - 2 * h});
  // Undoes the disabling done by the message page, whichever of the two the header places.
  nextWeekButton.setEnabled(true);
  flyMissionButton.setEnabled(true);
  return layoutPadHeader(" / Inbox");
}

MenuPicture layoutPadMessage() {
  addWidgetAt(padFrame, padRect);
  const int h = lineHeight();
  const int message = mailList.selected;
  // The archive and result screens write to this same view, so old text must go first. Without a
  // valid message the view stays blank and Reply is disabled.
  textView.clear();
  int replies = 0;
  if (validMessage(message)) {
    std::string subject;
    std::string sender;
    bool read = false;
    profile.messageHeader(message, subject, sender, read);
    textView.addText("Subject:", 0, 0, 1, 1, 1);
    textView.addText(subject, 100, 0, 1, 1, 1);
    textView.addText("Sender:", 0, h, 1, 1, 1);
    textView.addText(sender, 100, h, 1, 1, 1);
    textView.addParagraph(profile.openMessage(message), 3 * h, 1, 1, 1);
    replies = profile.replyCount(message);
  }
  addWidgetAt(textView, padPageRect());
  replyButton.setEnabled(replies > 0);
  replyButton.armPulse();
  addWidgetAt(replyButton, {padRect.x1 - 114, padRect.y1 - 22 - h, padRect.x1 - 14, padRect.y1});
  // The week cannot move on while a mail is open.
  nextWeekButton.setEnabled(false);
  flyMissionButton.setEnabled(false);
  return layoutPadHeader(" / Inbox / Message");
}

MenuPicture layoutPadArchive() {
  addWidgetAt(padFrame, padRect);
  // The list is refilled on each visit, or the titles would pile up.
  archiveList.titles.clear();
  for (const ArchiveEntry& entry : archiveEntries()) archiveList.titles.push_back(entry.title);
  const Rect page = padPageRect();
  addWidgetAt(archiveList, {page.x0, page.y0, padRect.x0 + 266, page.y1});
  archiveList.relayout();
  textView.clear();
  addWidgetAt(textView, {padRect.x0 + 294, page.y0, page.x1, page.y1});
  return layoutPadHeader(" / Archive");
}

}  // namespace karvossa
