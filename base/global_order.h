// The construction order of the program-wide globals, kept in one place. Each global is still defined in
// its own folder, marked [[gnu::init_priority(...)]] with its value from this table: the toolchain builds the
// globals in ascending order, before every global without a value, and destroys them in the opposite order.
// So each one below may use everything listed above it in its constructor and destructor, whatever order the
// linker put the object files in. Entries of equal value do not use each other. The resource cache is built
// on first use and never destroyed, so it outlives them all; a global not listed uses none of them.
#pragma once

namespace karvossa::global_order {

// handlePool() and the other block pools: every reference to an object and every pooled effect returns its
// block here, down to the destructors of the world and the battle.
inline constexpr int kBlockPools = 1000;
// log and the on-screen messages it fills: any destructor below may write a line.
inline constexpr int kLog = 1010;
// settings and resourceLocator.
inline constexpr int kCoreServices = 1020;
// glCaps, glowBuffer and the shared media (normalizationCubeMap and the three fonts).
inline constexpr int kRender = 1030;
// musicFile: audioSystem's music stream may read the track until audioSystem's destructor stops it.
inline constexpr int kMusicFile = 1035;
// audioSystem.
inline constexpr int kAudio = 1040;
// world: its registry and the references it holds give their handles back to handlePool().
inline constexpr int kWorld = 1050;
// battle and profile: the battle holds references to the world's objects.
inline constexpr int kCampaign = 1060;
// The attract-battle starter of the scene flag.
inline constexpr int kUi = 1070;

}  // namespace karvossa::global_order
