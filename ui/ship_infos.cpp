/*
 * Holds the constant texts and ratings that showShipInfo() puts on the ship screen, one entry per
 * ship slot. The slot number is the only link between an entry and its ship: shipSlotShips holds
 * the ship type for the same index, so both tables have to be reordered together. The name and the
 * special text go into the stats panel with the rating labels between them, and the description
 * fills a text view of its own. The entries are string literals and plain numbers, so the table is
 * ready before any constructor of a global runs.
 */
#include "ui/ship_infos.h"

namespace karvossa {

// The three numbers are speed, handling and armour, in that order; the Sawtooth's 5, 2, 2 draws
// five, two and two stars. Nothing caps the count, so a larger number makes a longer row. The
// stars sit on the second to fourth lines of the stats text, so a name has to fit on one line,
// while the special text comes after them and may have several. Adjacent literals join without a
// separator, hence the spaces at the ends of the pieces. A slot left without an entry would have
// null texts, which showShipInfo() cannot take.
const std::array<ShipInfo, kShipSlotCount> shipInfos{{
    {"Shark",
     "The Shark was the eventual upgrade to the highly popular Barracuda.  With a higher top speed, "
     "and an inbuilt shield, the Shark has become the most popular one-man fighter in military "
     "circles.  While the nanites of the Barracuda cripple the craft, the new energy-absorbing shield "
     "of the Shark uses less energy, meaning that engines still function.  Overall, without any major "
     "disadvantages, the UED Shark is destined to be a popular choice for many more years to come.",
     "Defensive Special: Shield\nNotes: Can't shoot while using shield.", 4, 4, 3},
    {"Barracuda",
     "The Barracuda served as the backbone of the UED fighter wings for a decade before the Shark took "
     "its place on the front line.  Its hull is heavier than any interceptor of its day, and its self "
     "repairing nanites can close a breach that would send another pilot home in a pod.  The price is "
     "paid in the field: while the nanites work, the engines and the guns fall silent and the ship "
     "drifts.  Veterans say a Barracuda pilot learns patience or learns nothing.  Surplus hulls now go "
     "to the penal squadrons, where patience is in short supply.",
     "Defensive Special: Self repairing nanites.\nNotes: Engine and weapons are disabled when under repair.", 3, 4, 3},
    {"Sawtooth",
     "The Sawtooth was drawn up for one purpose: to close with a target and tear it apart.  Its guns "
     "fire slower than the standard fighter gun, but each round lands with the weight of a small cannon, "
     "and a cruiser's armour peels away under a steady burst.  The designers gave up the boost to make "
     "room for the guns, and made up for it with the highest top speed of any UED fighter in service.  "
     "There is no alternate weapon; the Sawtooth has nothing to fall back on but its nose.  Pilots who "
     "fly it well tend to fly nothing else.",
     "Offensive Special: Guns fire slower, but are stronger.\nNotes: Can't boost, but travels at high top speed.  No "
     "alternate weapon.",
     5, 2, 2},
    {"Persuader",
     "The Persuader began life as an escort for bombing runs, and it still flies like one: broad, slow "
     "to turn and armoured like a gunboat.  Its nose holds a photon cannon that can be held back and "
     "charged into a single shot heavy enough to crack a cruiser's plating.  Its boost burns longer "
     "than a normal fighter's, which lets a careful pilot cross open space under fire and arrive with "
     "the cannon full.  Against a swarm of small fighters it struggles, and its pilots know it.  "
     "Against anything large, the UED has nothing better.",
     "Offensive Special: Powered photon shot.\nNotes: Boost is longer than normal.", 2, 2, 4},
    {"Lurker",
     "The Lurker was built for raids behind the enemy's lines, where a fighter has to be somewhere "
     "else before anyone knows it was there.  Its teleport throws the ship a short distance through "
     "space in an instant, slipping out of a lock or appearing behind a target that thought it had the "
     "advantage.  The jump does not carry the ship's motion with it, and a careless pilot comes out of "
     "it at a standstill in the middle of a fight.  Its guns and armour are ordinary.  What makes a "
     "Lurker dangerous is a pilot who knows exactly where he will be next.",
     "Defensive special: Teleport\nNotes: Teleporting negates thrust.", 3, 3, 3},
    {"Spearhead",
     "The Spearhead is the UED's answer to a captured Duzevadod hull: an alien frame refitted with "
     "Earth engines, guns and controls, and a ramming shield across its nose.  The shield turns the "
     "fighter itself into a weapon, strong enough to strike an enemy at full speed and fly on through "
     "the wreck.  It does nothing against fire from the side or from behind, and pilots who forget "
     "that do not get a second lesson.  Few were built and fewer survive, and the Fleet issues them to "
     "the penal squadrons first, where a lost pilot costs it least.",
     "Offensive special: Equipped with a ramming shield.\nNotes: Ramming shield won't protect from enemy fire.", 4, 4,
     4},
    {"Gunpowder",
     "The Gunpowder is the oldest design still listed in UED service, a brute of a fighter built "
     "around four rapid machineguns and very little else.  It has no special device at all; what it "
     "has instead is speed, a tight turn and a hull thick enough to shrug off a glancing burst.  The "
     "guns pour out rounds faster than any cannon, but they overheat in long bursts and fall silent "
     "until they cool, so a good pilot fires in short, hard bursts.  Workshop crews call it simple, "
     "and they mean it as praise.",
     "Special Ability: None.\nNotes: Machineguns can overheat.", 5, 5, 4},
    {"Palteron",
     "The Palteron was built by a small yard that lost its contract before the war, and the Fleet took "
     "over its last production run.  It is a heavy, patient fighter: its front guns fire slower than a "
     "Shark's but hit far harder, and its armour is the thickest of any one-man ship in the registry.  "
     "Its disruptor missile scrambles the systems of whatever it strikes, leaving the target drifting "
     "and open to the guns.  It is slow to turn and slower to forgive, and its pilots fly it straight "
     "at the enemy because there is no other way to fly it.",
     "Offensive special: Equipped with a disruptor missile.\nNotes: Stronger, slower, front firing guns.", 3, 3, 5},
    {"Red Blade",
     "The Red Blade was designed for convoy defence, where the threat comes from behind as often as "
     "from ahead.  It carries five mines in a rear dispenser, each one laid in the path of a pursuer "
     "and left to do its work.  The hull is balanced in every respect, neither the fastest nor the "
     "toughest, and it handles cleanly at any speed.  A pilot who learns to lead his pursuers across "
     "his own mines is rarely followed twice.  The crimson stripe along its spine began as a squadron "
     "mark and became the ship's name.",
     "Offensive special: Equipped with 5 mines.", 4, 4, 4},
    {"Metka-Wrar",
     "The Metka-Wrar carries a name taken from a captured RizoRar word, and a rack of forty small "
     "plasma missiles that the engineers copied from the same wreck.  Each missile finds the pilot's "
     "current target on its own, so a patient pilot can empty the rack into one ship or spread it "
     "across a swarm.  The rest of the fighter is sound UED work: steady, well armoured and quick "
     "enough to keep pace with a Shark.  When the rack is empty it is an ordinary fighter again, and "
     "its pilots learn to count their shots.",
     "Offensive special: Equipped with 40 plasma missiles.\nNotes: Missiles attack the current target.", 4, 4, 4},
}};

}  // namespace karvossa
