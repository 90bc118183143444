// What a finished battle of the global `battle` leaves in the global `profile`: each friendly pilot's statistics
// added to his record, the result applied, the turn advanced, and the squad's places. Only the pilots and squads
// the battle really has are read: fewer than nine wingmen or a short squad list records and ranks fewer pilots.
// The result screens belong to the menus; the program opens them after these steps.
#pragma once

namespace karvossa {

class AudioSystem;
class SoundBuffer;

// The player's statistics and those of every friendly AI pilot (in the offer's squad order, ten to a squad, the
// player first) into their records, then the result; the turn advances (and saves) except after the Final
// battle, whose results are saved without a new turn.
void recordBattleResults();

// After a win: the player (his rating score) and the first nine friendly pilots (their scores) take their places.
void rankSquadResults();

// Two small explosions at the listener, started together and played to their end (the shared small explosion
// through the program's audio system); nothing when the sound did not load.
void playLossExplosions();
void playLossExplosions(AudioSystem& audio, SoundBuffer* sound);

}  // namespace karvossa
