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

constexpr const char* kMissionPictureFiles[kMissionPictureCount] = {
    "Images/Menu/MissionA.png", "Images/Menu/MissionB.png", "Images/Menu/MissionC.png", "Images/Menu/MissionX.png"};

}  // namespace

void showMissionText() {
  missionText.clear();
  for (int i = 0; i < static_cast<int>(missionButtons.size()); ++i) {
    if (!missionButtons[static_cast<size_t>(i)].chosen) continue;
    if (i < static_cast<int>(profile.offers.size())) missionText.addParagraph(profile.briefingText(i), 0, 1, 1, 1);
    break;
  }
  missionText.relayout();
}

MenuPicture layoutPadMission() {
  addWidgetAt(padFrame, padRect);
  if (missionPictures[0].empty()) {
    for (int i = 0; i < kMissionPictureCount; ++i)
      missionPictures[static_cast<size_t>(i)].load(kMissionPictureFiles[i]);
  }
  const int h = fontLineHeight(standardFont);
  missionCaption.setText("This mission is compulsory for all squads, overriding top pilot privileges:");
  const Rect caption{padRect.x0 + 14, padRect.y0 + 33 + h, padRect.x1 - 14, padRect.y0 + 33 + 2 * h};
  addWidgetAt(missionCaption, caption);
  // The battle of the turn is the campaign's to fix: the picture only shows it.
  ImageButton& mission = missionButtons[0];
  mission.setEnabled(false);
  const int offer = profile.selectedOffer;
  mission.picture = offer >= 0 && offer < kMissionPictureCount ? &missionPictures[static_cast<size_t>(offer)] : nullptr;
  for (int i = 0; i < static_cast<int>(missionButtons.size()); ++i)
    missionButtons[static_cast<size_t>(i)].chosen = offer == i;
  const Rect picture{402, caption.y1 + 22, 622, caption.y1 + 187};
  addWidgetAt(mission, picture);
  addWidgetAt(missionText, {padRect.x0 + 14, picture.y1 + 11, padRect.x1 - 14, padRect.y1 - 33 - h});
  showMissionText();
  return layoutPadHeader(" / Mission");
}

}  // namespace karvossa
