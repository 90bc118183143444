// The screens around the game proper: choosing, creating and deleting a prisoner profile, the main menu, the
// pause menu over a flight, the picture of the default controls and the intro story. Their layouts are run by
// enterUiState; the profile list is the scan of the last ProfileSelect entry.
#pragma once

#include "ui/menu_picture.h"

namespace karvossa {

MenuPicture layoutProfileSelect();
MenuPicture layoutNewProfile();
MenuPicture layoutMainMenu();
MenuPicture layoutPauseMenu();
MenuPicture layoutControlsReference();
MenuPicture layoutStory();

// Refills the profile list with every folder of "Players" whose player.dat has a readable name, in listing order.
void scanProfiles();
int profileCount();

// The new-profile screen's Ok: refuses a blank or taken name with a box, else creates the profile (named
// without its outer blanks) and shows the main menu.
void acceptProfileName();

}  // namespace karvossa
