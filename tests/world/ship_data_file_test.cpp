// Ship data files: records read back to back after the directory, the conversions of each record, files cut
// short or damaged, and the shape that moves the records to body space.
#include "world/ship_data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tests/world/test_models.h"
#include "tools/datakit/formats/byte_writer.h"
#include "tools/datakit/formats/ship_data_writer.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

constexpr const char* kFile = "Ships/test.ship";

void expectPointNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Serves files from memory under /mem and loads them into one ShipType, while log_ captures the
// messages that the tests compare.
class ShipDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    resourceLocator.addSearchRoot("/mem");
    type_.name = "Test";
    type_.params.LoadoutFile = kFile;
  }
  // type_ is a member and would outlive this call, so it is reset here to let go of its resources
  // before the locator is cleared.
  void TearDown() override {
    type_ = ShipType();
    resourceLocator.clear();
  }

  void put(const std::string& name, std::vector<uint8_t> bytes) {
    resourceLocator.addMemoryFile("/mem/" + name, std::move(bytes));
  }
  // Clears dataLoaded first, since loadShipData does not read again once it is set. A repeated
  // load has to replace the earlier records, not add to them: the test of cut files loads into the
  // same type again and again.
  void load(std::vector<uint8_t> bytes) {
    put(kFile, std::move(bytes));
    type_.dataLoaded = false;
    loadShipData(type_);
  }

  ShipType type_;
  testing::LogCapture log_;
};

TEST_F(ShipDataFileTest, ReadsWhatTheWriterWrote) {
  const Vector3 directions[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}};
  ShipDataFile data;
  // Builds a mount from the direction it should face; mountRotation turns that into the rotation
  // that the file stores.
  const auto mount = [](Vector3 position, Vector3 direction, float cone, WeaponType type, int32_t level) {
    return ShipDataMount{position, mountRotation(direction), cone, static_cast<uint16_t>(weaponNumber(type)),
                         static_cast<uint8_t>(level)};
  };
  data.mounts = {mount({0.5f, 0, -1}, directions[0], 90, WeaponType::Fighter, weaponLevel(FighterWeapon::Overheat)),
                 mount({1, 0, 0}, directions[1], 30, WeaponType::BeamFast, weaponLevel(WeaponLevel::Medium)),
                 mount({0, 0, 1}, directions[2], 180, WeaponType::Random, weaponLevel(WeaponLevel::High))};
  data.smokes = {{{0, 0.3f, 0.5f}, {0.2f, 1.5f, 0.1f, 0.25f, 2}}};
  data.sounds = {{{0, 0, 1.2f}, 8, "Sounds/Ships/Earth_engine.wav", 1}};
  load(writeShipDataFile(data));
  ASSERT_EQ(type_.weaponMounts.size(), 3u);
  const WeaponMount& gun = type_.weaponMounts[0];
  EXPECT_EQ(gun.weaponType, weaponNumber(WeaponType::Fighter));
  EXPECT_EQ(gun.level, weaponLevel(FighterWeapon::Overheat));
  EXPECT_EQ(gun.position, Vector3(0.5f, 0, -1));
  // The file holds the full cone in degrees and the loaded mount the cosine of half of it: 90
  // gives cos 45 = 0.7071068.
  EXPECT_NEAR(gun.cosHalfCone, 0.7071068f, 1e-6f);
  // The direction has been through a stored rotation and back to a matrix, so it is compared with
  // a tolerance, unlike the position above.
  for (size_t i = 0; i < 3; ++i) expectPointNear(type_.weaponMounts[i].orientation.forward(), directions[i]);
  EXPECT_EQ(type_.weaponMounts[2].weaponType, weaponNumber(WeaponType::Random));
  ASSERT_EQ(type_.smokePoints.size(), 1u);
  EXPECT_EQ(type_.smokePoints[0].trail[4], 2);
  ASSERT_EQ(type_.shipSounds.size(), 1u);
  EXPECT_TRUE(type_.shipSounds[0].sound);
  EXPECT_EQ(type_.shipSounds[0].mode, 1);
  EXPECT_EQ(type_.shipSounds[0].referenceDistance, 8);
  EXPECT_TRUE(type_.dataLoaded);
  EXPECT_EQ(log_.text(), "");
}

// Two cross axes as written to the file, and what the loader should make of them: unit axes, with
// the length of the longer one as halfWidth and of the shorter one as flameRadius.
struct BurnCase {
  const char* name;
  Vector3 first, second;
  Vector3 major, minor;
  float halfWidth, flameRadius;
};

class EngineBurnTest : public ShipDataFileTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(EngineBurnTest, TakesTheLongerCrossAxisAsMajor) {
  const BurnCase& c = GetParam();
  ShipDataFile data;
  data.burns = {{{0, 0, 1.5f}, c.first, c.second, {0, 0, 3}}};
  load(writeShipDataFile(data));
  ASSERT_EQ(type_.engineBurns.size(), 1u);
  const EngineBurn& burn = type_.engineBurns[0];
  expectPointNear(burn.majorAxis, c.major);
  expectPointNear(burn.minorAxis, c.minor);
  expectPointNear(burn.flameAxis, {0, 0, 1});
  // The axes must stay right-handed. With the second axis longer, major is (0, -1, 0) and minor
  // (1, 0, 0), whose cross product is (0, 0, 1); without the flipped sign it would point against
  // the flame.
  expectPointNear(cross(burn.majorAxis, burn.minorAxis), burn.flameAxis);
  EXPECT_FLOAT_EQ(burn.halfWidth, c.halfWidth);
  EXPECT_FLOAT_EQ(burn.flameRadius, c.flameRadius);
  EXPECT_FLOAT_EQ(burn.flameLength, 3);
  // For the first row this is the root of 4 + 1 + 2.25 = 7.25, about 2.69.
  EXPECT_FLOAT_EQ(burn.boundingRadius, std::sqrt(c.halfWidth * c.halfWidth + c.flameRadius * c.flameRadius + 2.25f));
}

// When the second axis is longer it becomes major with its sign turned. Equal lengths go the same
// way, so the first axis has to be strictly longer to be major.
INSTANTIATE_TEST_SUITE_P(Table, EngineBurnTest,
                         ::testing::Values(BurnCase{"FirstLonger", {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1},
                                           BurnCase{"SecondLonger", {1, 0, 0}, {0, 2, 0}, {0, -1, 0}, {1, 0, 0}, 2, 1},
                                           BurnCase{"Equal", {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three mounts and a sound whose directory offsets all point at the header: the records are still read in
// directory order from right after the directory, and an unknown tag is passed over without reading.
TEST_F(ShipDataFileTest, ReadsRecordsAfterTheDirectoryWhateverTheOffsets) {
  const uint32_t tags[] = {kWeaponMountTag, makeChunkTag('X', 'x', 'x', 'x'), kShipSoundTag, kWeaponMountTag,
                           kWeaponMountTag};
  // Written by hand because the offsets have to be wrong: a 16-byte header that ends with the
  // entry count, then a tag and an offset of 0 for each of the five entries.
  ByteWriter out;
  out.u32(kChunkMagic);
  out.u16(0);
  out.u16(kChunkVersion);
  out.u32(0);
  out.u32(5);
  for (uint32_t tag : tags) {
    out.u32(tag);
    out.u32(0);
  }
  // One 32-byte mount record: position, rotation and cone as seven floats, then the weapon number,
  // the level and a zero byte.
  const auto mount = [&](float x, uint8_t level) {
    for (float v : {x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 60.0f}) out.f32(v);
    out.u16(11);
    out.u8(level);
    out.u8(0);
  };
  // The records follow the order of the known tags: mount, sound, mount, mount. The unknown tag
  // has no bytes here, so a loader that skipped some for it would read the later records out of
  // step.
  mount(1, 5);
  for (float v : {0.0f, 0.0f, 2.0f, 10.0f}) out.f32(v);
  out.string32("Sounds/a.wav");
  out.u32(3);
  mount(2, 7);
  mount(3, 8);
  load(out.take());
  ASSERT_EQ(type_.weaponMounts.size(), 3u);
  EXPECT_EQ(type_.weaponMounts[0].position.x, 1);
  // The last record comes out right only if the sound before it, with its name of variable length,
  // was read to its exact end.
  EXPECT_EQ(type_.weaponMounts[2].level, 8);
  ASSERT_EQ(type_.shipSounds.size(), 1u);
  EXPECT_EQ(type_.shipSounds[0].mode, 3);
  EXPECT_EQ(log_.text(), "");
}

// Every cut keeps the records read whole and says that the file ends inside a record.
TEST_F(ShipDataFileTest, AFileCutShortKeepsTheWholeRecords) {
  ShipDataFile data;
  data.mounts = {{{1, 0, 0}, {}, 10, 11, 9}, {{2, 0, 0}, {}, 10, 11, 9}};
  data.sounds = {{{0, 0, 1}, 5, "Sounds/a.wav", 1}};
  const std::vector<uint8_t> whole = writeShipDataFile(data);
  // Header of 16 bytes and three directory entries of 8, so the first mount starts at byte 40.
  // Shorter cuts would damage the directory itself and are not tried here.
  const size_t records = 16 + 3 * 8;
  for (size_t cut = records; cut < whole.size(); ++cut) {
    load({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
    // A cut at 103 leaves 63 bytes of records, one whole mount of 32; a cut at 104 leaves two. The
    // minimum with 2 below is needed because bytes of the sound could otherwise count as a third
    // mount.
    const size_t mounts = (cut - records) / kWeaponMountRecordSize;
    EXPECT_EQ(type_.weaponMounts.size(), std::min<size_t>(mounts, 2)) << cut;
    EXPECT_TRUE(type_.shipSounds.empty()) << cut;
  }
  EXPECT_NE(log_.text().find("Loading ship \"Ships/test.ship\": the file ends inside a record"), std::string::npos);
  // The sound is the last record and is never whole, so even a cut after its name must not leave a
  // sound resource behind.
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
}

// offset is the byte where the replacement word starts, and mounts is how many mounts must still
// be read.
struct DamageCase {
  const char* name;
  size_t offset;
  uint32_t word;
  size_t mounts;
};

class DamagedShipDataTest : public ShipDataFileTest, public ::testing::WithParamInterface<DamageCase> {};

// A mount (from byte 40), a burn (72) and a sound (120); one word replaced.
TEST_P(DamagedShipDataTest, ReadsWithoutHarm) {
  ShipDataFile data;
  data.mounts = {{{1, 0, 0}, {0, 0, 0}, 10, 11, 9}};
  data.burns = {{{0, 0, 1}, {0.2f, 0, 0}, {0, 0.1f, 0}, {0, 0, 1}}};
  data.sounds = {{{0, 0, 1}, 5, "Sounds/a.wav", 1}};
  std::vector<uint8_t> bytes = writeShipDataFile(data);
  // Stored with the lowest byte first, as in the file: 0x7FC00000, a NaN as a float, becomes 00 00
  // C0 7F.
  for (size_t i = 0; i < 4; ++i) bytes[GetParam().offset + i] = static_cast<uint8_t>(GetParam().word >> (8 * i));
  load(bytes);
  ASSERT_EQ(type_.weaponMounts.size(), GetParam().mounts);
  // The test leaves open whether a damaged burn is dropped or repaired, but one that is kept must
  // have a flame axis of length 1.
  for (const EngineBurn& burn : type_.engineBurns) EXPECT_FLOAT_EQ(length(burn.flameAxis), 1);
  for (const WeaponMount& mount : type_.weaponMounts) EXPECT_EQ(mount.orientation, Matrix3());
  EXPECT_NE(log_.text().find("Loading ship"), std::string::npos);
}

// Offset 136 is the sound's name length, after its four floats. 116 is the z of the flame axis,
// whose x and y are already 0. 84 is the x of the first cross axis. 12 is the entry count of the
// header: 1000 entries cannot fit in the file, so not even the mount is read.
INSTANTIATE_TEST_SUITE_P(Table, DamagedShipDataTest,
                         ::testing::Values(DamageCase{"HugeSoundNameLength", 136, 0xFFFFFFF0u, 1},
                                           DamageCase{"ZeroFlameAxis", 116, 0, 1},
                                           DamageCase{"NotANumberAcross", 84, 0x7FC00000u, 1},
                                           DamageCase{"DirectoryCountTooLarge", 12, 1000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The failed read still sets dataLoaded and still gives the type its model handle. The second half
// puts a good file in place and expects it to be ignored, as dataLoaded is not reset here.
TEST_F(ShipDataFileTest, AMissingFileIsReportedAndNotTriedAgain) {
  type_.params.ModelFile = "Models/test.model";
  loadShipData(type_);
  EXPECT_TRUE(type_.dataLoaded);
  EXPECT_TRUE(type_.model);
  EXPECT_NE(log_.text().find("Loading ship \"Ships/test.ship\""), std::string::npos);
  ShipDataFile data;
  data.mounts.resize(1);
  put(kFile, writeShipDataFile(data));
  loadShipData(type_);
  EXPECT_TRUE(type_.weaponMounts.empty());
}

// A box whose centre of mass is (0, 1, 0): the records move by minus that.
TEST_F(ShipDataFileTest, TheShapeMovesTheRecordsToItsCentreOfMass) {
  put("Models/box.model", test::boxModelFile({1, 1, 2}, {0, 1, 0}));
  ShipDataFile data;
  data.mounts = {{{0, 1, 5}, {}, 10, 11, 9}};
  data.burns = {{{0, 1, 2}, {0.2f, 0, 0}, {0, 0.1f, 0}, {0, 0, 1}}};
  data.smokes = {{{0, 2, 0}, {}}};
  data.sounds = {{{0, 1, 0}, 5, "", 1}};
  type_.params.ModelFile = "Models/box.model";
  type_.params.Density = 2;
  load(writeShipDataFile(data));
  // A build without a loaded model must leave shapeBuilt false, so that a later call can still do
  // the work.
  buildShipShape(type_);
  EXPECT_FALSE(type_.shapeBuilt);  // not loaded by a batch load yet
  ASSERT_TRUE(type_.model->load("Models/box.model"));
  buildShipShape(type_);
  ASSERT_TRUE(type_.shapeBuilt);
  EXPECT_EQ(type_.shape->kind(), ShapeKind::Mesh);
  expectPointNear(type_.weaponMounts[0].position, {0, 0, 5});
  expectPointNear(type_.engineBurns[0].position, {0, 0, 2});
  expectPointNear(type_.smokePoints[0].offset, {0, 1, 0});
  expectPointNear(type_.shipSounds[0].offset, {0, 0, 0});
  // The box measures 2 x 2 x 4 from its half extents, a volume of 16; at density 2 the mass is 32
  // and its inverse 0.03125.
  EXPECT_NEAR(type_.inverseMass, 1 / (16.0f * 2), 1e-5f);
  // A second build must change nothing: moving the records again would put the mount at y = -1.
  buildShipShape(type_);
  expectPointNear(type_.weaponMounts[0].position, {0, 0, 5});
}

// A density or inertia bias out of range would make the mass or the inertia overflow and the ship's flight NaN: it
// reads as 1, with a warning naming the key.
TEST_F(ShipDataFileTest, AMassScaleOutOfRangeReadsAsTheDefault) {
  put("Models/box.model", test::boxModelFile({1, 1, 2}, {0, 1, 0}));
  type_.params.ModelFile = "Models/box.model";
  // The empty file holds no records; this load is needed because it gives type_ the model that the
  // next line loads.
  load(writeShipDataFile(ShipDataFile{}));
  ASSERT_TRUE(type_.model->load("Models/box.model"));
  const float huge = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float density, inertiaBias;
    const char* warning;
  };
  // Each row spoils one value and keeps the other at 1, so the warning can be tied to its key.
  // 1e30 is a finite float but above the limit, and NaN has to be caught although it fails
  // ordinary comparisons.
  const Case cases[] = {{0, 1, "Density"},
                        {-2, 1, "Density"},
                        {nan, 1, "Density"},
                        {huge, 1, "Density"},
                        {1e30f, 1, "Density"},
                        {1, 0, "InertiaTensorBias"},
                        {1, huge, "InertiaTensorBias"},
                        {1, nan, "InertiaTensorBias"}};
  for (const Case& c : cases) {
    // Reset by hand, as a type whose shape is built is not built again.
    type_.shapeBuilt = false;
    type_.params.Density = c.density;
    type_.params.InertiaTensorBias = c.inertiaBias;
    // The search below starts here; otherwise the Density warning of an earlier row would satisfy
    // a later one.
    const std::size_t logged = log_.text().size();
    buildShipShape(type_);
    ASSERT_TRUE(type_.shapeBuilt);
    // Volume 16 at the fallback density of 1 gives 0.0625. The rows with a bad inertia bias expect
    // the same, as the bias must not touch the mass.
    EXPECT_NEAR(type_.inverseMass, 1 / 16.0f, 1e-5f) << c.density;
    const Matrix3& inverseInertia = type_.shape->bodyInverseInertia();
    for (float diagonal : {inverseInertia.c0.x, inverseInertia.c1.y, inverseInertia.c2.z}) {
      EXPECT_GT(diagonal, 0) << c.density << " " << c.inertiaBias;
      EXPECT_TRUE(std::isfinite(diagonal)) << c.density << " " << c.inertiaBias;
    }
    const std::string warning = std::string(c.warning) + " must be above 0 and at most 1000000";
    EXPECT_NE(log_.text().find(warning, logged), std::string::npos) << log_.text();
  }
}

}  // namespace
}  // namespace karvossa
