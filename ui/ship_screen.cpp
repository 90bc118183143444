#include <vector>

#include "campaign/battle_offer.h"
#include "campaign/profile.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "render/tiled_image.h"
#include "ui/font_metrics.h"
#include "ui/menu_layout.h"
#include "ui/pad_screens.h"
#include "ui/screen_layouts.h"
#include "ui/ship_infos.h"
#include "ui/widget_set.h"
#include "world/ship_type.h"

namespace karvossa {

std::array<int, 10> shipSlotShips{1, 4, 2, 5, 3, 15, 18, 14, 16, 17};

namespace {

// The offer whose ship screen shows the second row of ten slots.
constexpr int kTenSlotOffer = 2;

struct SlotPlace {
  int slot;
  Rect rect;
  bool offered;
};

// The slots of the layout for the selected offer, each with its rect and whether the layout offers it.
std::vector<SlotPlace> slotPlaces(int offer) {
  std::vector<SlotPlace> places;
  if (offer == kTenSlotOffer) {
    const int w = (padRect.x1 - padRect.x0 - 28 + 3) / 7;
    const int h = 87 * w / 200;
    const int x0 = (uiSpace.x - 5 * w - 12) / 2;
    for (int slot = 0; slot < 10; ++slot) {
      const int x = x0 + (slot % 5) * (w + 3);
      const int y1 = slot < 5 ? 120 + h : 220;
      places.push_back({slot, {x, y1 - h, x + w, y1}, slot >= 5});
    }
  } else {
    for (int slot = 0; slot < 5; ++slot) {
      const int x = 118 + slot * 159;
      places.push_back({slot, {x, 128, x + 156, 215}, slot % 2 == 0});
    }
  }
  return places;
}

ModelButton& slotButton(int slot) { return shipSlots[static_cast<size_t>(slot)]; }

Model* slotModel(int slot) {
  const ShipType* type = shipType(shipSlotShips[static_cast<size_t>(slot)]);
  return type ? type->model.get() : nullptr;
}

}  // namespace

void showShipInfo(int slot) {
  shipStatsText.clear();
  shipDescriptionText.clear();
  if (slot >= 0 && slot < kShipSlotCount) {
    const ShipInfo& info = shipInfos[static_cast<size_t>(slot)];
    shipStatsText.addParagraph(std::string("Name: ") + info.name + "\nSpeed:\nHandling:\nArmour:\n" + info.special, 0,
                               1, 1, 1);
    const int h = fontLineHeight(shipStatsText.getFont());
    const int step = ratingStarImage.size().x;
    const int ratings[] = {info.speed, info.handling, info.armour};
    for (int row = 0; row < 3; ++row) {
      for (int star = 0; star < ratings[row]; ++star) {
        shipStatsText.addIcon(&ratingStarImage, 95 + star * step, (row + 1) * h + 2);
      }
    }
    shipDescriptionText.addParagraph(info.description, 0, 1, 1, 1);
  }
  shipStatsText.relayout();
  shipDescriptionText.relayout();
}

MenuPicture layoutPadShip() {
  const std::vector<SlotPlace> places = slotPlaces(profile.selectedOffer);
  int chosen = -1;
  for (const SlotPlace& place : places) {
    const int id = shipSlotShips[static_cast<size_t>(place.slot)];
    slotButton(place.slot).setModel(slotModel(place.slot));
    // A slot whose ship type does not exist cannot be chosen.
    slotButton(place.slot).setEnabled(place.offered && isShipClass(id));
    if (id == profile.chosenShipClass) chosen = place.slot;
  }
  // The slots that cannot be chosen lie under the frame, the others above it.
  const auto placeSlots = [&](bool enabled) {
    for (const SlotPlace& place : places) {
      if (slotButton(place.slot).enabled() == enabled) addWidgetAt(slotButton(place.slot), place.rect);
    }
  };
  placeSlots(false);
  addWidgetAt(padFrame, padRect);
  placeSlots(true);
  for (const SlotPlace& place : places) slotButton(place.slot).setShowModel(place.slot != chosen);
  if (chosen == -1) profile.chosenShipClass = -1;
  showShipInfo(chosen);
  if (chosen == -1) {
    shipView.setModel(nullptr, 0);
  } else {
    shipView.setModel(slotButton(chosen).model(), slotButton(chosen).phase());
  }
  addWidgetAt(shipStatsText, {118, 390, 400, 628});
  addWidgetAt(shipDescriptionText, {420, 230, 907, 628});
  addWidgetAt(shipView, {118, 227, 410, 370});
  return layoutPadHeader(" / Ship");
}

}  // namespace karvossa
