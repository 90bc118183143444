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

// A row of slots as the full layout places them: its first slot, how many, the first place and the step.
struct SlotRow {
  int firstSlot;
  int count;
  Rect first;
  int step;
};

bool hasShip(int slot) { return isShipClass(shipSlotShips[static_cast<size_t>(slot)]); }

// A slot whose ship type does not exist takes no place: the others of its row close up, centred on the row.
void placeRow(const SlotRow& row, bool (*offered)(int slot), std::vector<SlotPlace>& places) {
  std::vector<int> shown;
  for (int slot = row.firstSlot; slot < row.firstSlot + row.count; ++slot) {
    if (hasShip(slot)) shown.push_back(slot);
  }
  int x = row.first.x0 + (row.count - static_cast<int>(shown.size())) * row.step / 2;
  for (const int slot : shown) {
    places.push_back({slot, {x, row.first.y0, x + row.first.x1 - row.first.x0, row.first.y1}, offered(slot)});
    x += row.step;
  }
}

// The slots of the layout for the selected offer, each with its rect and whether the layout offers it.
std::vector<SlotPlace> slotPlaces(int offer) {
  std::vector<SlotPlace> places;
  if (offer == kTenSlotOffer) {
    const int w = (padRect.x1 - padRect.x0 - 28 + 3) / 7;
    const int h = 87 * w / 200;
    const int x0 = (uiSpace.x - 5 * w - 12) / 2;
    const auto secondRow = [](int slot) { return slot >= 5; };
    placeRow({0, 5, {x0, 120, x0 + w, 120 + h}, w + 3}, secondRow, places);
    placeRow({5, 5, {x0, 220 - h, x0 + w, 220}, w + 3}, secondRow, places);
  } else {
    placeRow(
        {0, 5, {118, 128, 274, 215}, 159}, [](int slot) { return slot % 2 == 0; }, places);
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
    slotButton(place.slot).setEnabled(place.offered);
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
