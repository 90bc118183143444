/*
 * Lays out the mission page: a caption, the picture of the selected offer and its briefing, or a
 * single closing text once the campaign is over. layoutPadMission marks the chosen button and then
 * calls showMissionText, which finds the briefing by that mark, so the marks must be set first.
 * Both test for the end of the campaign themselves.
 */
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "render/shared_media.h"
#include "render/tiled_image.h"
#include "ui/font_metrics.h"
#include "ui/menu_layout.h"
#include "ui/pad_screens.h"
#include "ui/screen_layouts.h"
#include "ui/widget_set.h"

namespace karvossa {

std::array<TiledImage, kMissionPictureCount> missionPictures;

namespace {

// Indexed by the profile's selected offer, so the order must match that of the offers.
constexpr const char* kMissionPictureFiles[kMissionPictureCount] = {
    "Images/Menu/MissionA.png", "Images/Menu/MissionB.png", "Images/Menu/MissionC.png", "Images/Menu/MissionX.png"};

constexpr const char* kCampaignOverText =
    "The campaign is over.\n\n"
    "Fleet Command reports the enemy force of this sector destroyed. The Penal Squadron has no further orders here, "
    "and no mission will be posted.\n\n"
    "Your sentence goes on as before: the weeks pass, the mail is delivered, the archive is open, and the Office of "
    "Prisoner Accounts keeps your debt.";

}  // namespace

void showMissionText() {
  missionText.clear();
  if (campaignOver(profile)) {
    missionText.addParagraph(kCampaignOverText, 0, 1, 1, 1);
    missionText.relayout();
    return;
  }
  for (int i = 0; i < static_cast<int>(missionButtons.size()); ++i) {
    if (!missionButtons[static_cast<size_t>(i)].chosen) continue;
    // With no button chosen, or a chosen index beyond the offers, the text stays empty.
    if (i < static_cast<int>(profile.offers.size())) missionText.addParagraph(profile.briefingText(i), 0, 1, 1, 1);
    break;
  }
  missionText.relayout();
}

MenuPicture layoutPadMission() {
  addWidgetAt(padFrame, padRect);
  const int h = fontLineHeight(standardFont);
  // One line high: with h at 20 it spans 53 to 73 below the pad's top. textBottom keeps the same
  // 53 from the lower edge.
  const Rect caption{padRect.x0 + 14, padRect.y0 + 33 + h, padRect.x1 - 14, padRect.y0 + 33 + 2 * h};
  const int textBottom = padRect.y1 - 33 - h;
  if (campaignOver(profile)) {
    // No orders, no picture: the page tells the player where the orders would stand.
    addWidgetAt(missionText, {caption.x0, caption.y0, caption.x1, textBottom});
    showMissionText();
    return layoutPadHeader(" / Mission");
  }
  // The pictures are loaded together, so the first stands for them all.
  if (missionPictures[0].empty()) {
    for (int i = 0; i < kMissionPictureCount; ++i)
      missionPictures[static_cast<size_t>(i)].load(kMissionPictureFiles[i]);
  }
  missionCaption.setText("This mission is compulsory for all squads, overriding top pilot privileges:");
  addWidgetAt(missionCaption, caption);
  // The battle of the turn is the campaign's to fix: the picture only shows it.
  ImageButton& mission = missionButtons[0];
  mission.setEnabled(false);
  const int offer = profile.selectedOffer;
  // An offer outside the picture range leaves the button without a picture instead of reading past
  // the array.
  mission.picture = offer >= 0 && offer < kMissionPictureCount ? &missionPictures[static_cast<size_t>(offer)] : nullptr;
  for (int i = 0; i < static_cast<int>(missionButtons.size()); ++i)
    missionButtons[static_cast<size_t>(i)].chosen = offer == i;
  // 220 by 165, a 4:3 shape.
  const Rect picture{402, caption.y1 + 22, 622, caption.y1 + 187};
  addWidgetAt(mission, picture);
  addWidgetAt(missionText, {padRect.x0 + 14, picture.y1 + 11, padRect.x1 - 14, textBottom});
  showMissionText();
  return layoutPadHeader(" / Mission");
}

}  // namespace karvossa
