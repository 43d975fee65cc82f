// The evidence package made as a user makes it (tarvix-export --evidence), checked with other programs
// (sha256sum, poppler's pdfinfo, pdfimages and pdftotext) and with tarvix-verify after changes to it; and a card
// pulled out while the package is made.
#include "evidence/evidence_package.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "evidence/file_hash.h"
#include "playback/png_text.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::RunResult;

constexpr const char* kName = "Event_15_05_21_13_09_12.ts";

std::string ReadText(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

RunResult Verify(const fs::path& package) {
  return RunProgram({test::BuildPath("tarvix-verify").string(), package.string()});
}

class EvidencePackage : public ::testing::Test {
 protected:
  EvidencePackage() { setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1); }

  // A card whose settings file says UTC+09:00, with one event recording.
  fs::path MakeCard(const fs::path& root) {
    fs::create_directories(root / "Event");
    std::ofstream(root / "setting" / "setup.old", std::ios::binary)
        << "[Setting]\r\nVoiceRecord = 2\r\nVoiceGuide = 2\r\nShockSensitivity = 1\r\nParkingWatch = 1\r\n"
           "VoltageCut = 1\r\n\r\n[GMT]\r\n+,9,0\r\n";
    return root / "Event" / kName;
  }

  test::TempDir dir_;
};

TEST_F(EvidencePackage, HoldsCheckedCopiesTheClipSnapshotsAReportAndSumsThatOtherToolsAccept) {
  fs::create_directories(dir_.path() / "card" / "setting");
  const fs::path recording = MakeCard(dir_.path() / "card");
  fs::copy_file(test::MakeTestRecording(dir_, kName, {}), recording);
  const fs::path package = dir_.path() / "package";
  const RunResult made = RunProgram({test::BuildPath("tarvix-export").string(), recording.string(), "--from", "0.5",
                                     "--to", "2.5", "--at", "1.5", "--evidence", package.string()});
  ASSERT_EQ(made.status, 0) << made.err;

  // The copy is the recording byte for byte, and the manifest says so.
  const std::optional<FileDigest> card = HashFile(recording.string());
  ASSERT_TRUE(card);
  EXPECT_EQ(ReadText(package / "originals" / kName), ReadText(recording));
  const nlohmann::json manifest = nlohmann::json::parse(ReadText(package / "manifest.json"));
  EXPECT_EQ(manifest["files"][0]["name"], std::string("originals/") + kName);
  EXPECT_EQ(manifest["files"][0]["sha256"], card->sha256);
  EXPECT_EQ(manifest["camera_clock"]["utc_offset"], "+09:00");
  EXPECT_EQ(manifest["camera_clock"]["source"], "card-settings");
  EXPECT_EQ(manifest["span"]["from"]["camera_time"], "2015-05-21T13:09:12.500");
  EXPECT_EQ(manifest["span"]["to"]["utc_time"], "2015-05-21T04:09:14.500Z");
  EXPECT_EQ(manifest["moment"]["utc_time"], "2015-05-21T04:09:13.500Z");
  EXPECT_NEAR(manifest["moment"]["latitude"].get<double>(), 37.344, 0.001);
  EXPECT_EQ(manifest["program"]["name"], "Tarvix");
  std::vector<std::string> roles;
  for (const auto& file : manifest["files"]) roles.push_back(file["role"]);
  EXPECT_EQ(roles, (std::vector<std::string>{"original", "clip", "track", "track", "snapshot", "snapshot", "report"}));
  const std::string text = ReadText(package / "manifest.txt");
  EXPECT_NE(text.find(card->sha256), std::string::npos);
  EXPECT_NE(text.find("UTC+09:00, from the card's settings file"), std::string::npos);

  // The snapshots are the moment's pictures with its times in their notes.
  for (const char* camera : {"front", "rear"}) {
    const PngTexts notes = ReadPngTexts((package / ("Event_15_05_21_13_09_12_" + std::string(camera) + ".png")).string());
    const std::map<std::string, std::string> by_key(notes.begin(), notes.end());
    EXPECT_EQ(by_key.count("Camera Time") ? by_key.at("Camera Time") : "", "2015-05-21T13:09:13.500") << camera;
    EXPECT_EQ(by_key.count("UTC Time") ? by_key.at("UTC Time") : "", "2015-05-21T04:09:13.500Z") << camera;
  }

  // sha256sum takes SHA256SUMS as it is; tarvix-verify agrees.
  const RunResult sums = RunProgram({"sh", "-c", "cd '" + package.string() + "' && sha256sum -c SHA256SUMS"});
  EXPECT_EQ(sums.status, 0) << sums.out << sums.err;
  EXPECT_NE(sums.out.find("manifest.json: OK"), std::string::npos);
  const RunResult verified = Verify(package);
  EXPECT_EQ(verified.status, 0) << verified.out;
  EXPECT_NE(verified.out.find("VERIFIED"), std::string::npos);

  // The report: one page, the two cameras' pictures, the graphs, the times and the original's hash.
  const RunResult info = RunProgram({"pdfinfo", (package / "report.pdf").string()});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  const RunResult images = RunProgram({"pdfimages", "-list", (package / "report.pdf").string()});
  // One row per picture, each with its type "image".
  std::size_t pictures = 0;
  std::stringstream rows(images.out);
  for (std::string row; std::getline(rows, row);) pictures += row.find(" image ") != std::string::npos;
  EXPECT_EQ(pictures, 2u) << images.out;
  EXPECT_NE(images.out.find("320   180"), std::string::npos) << images.out;
  const RunResult words = RunProgram({"pdftotext", "-layout", (package / "report.pdf").string(), "-"});
  for (const std::string& want :
       {std::string("Front camera"), std::string("Rear camera"), std::string("Speed, 10 s before and after"),
        std::string("G-sensor, 10 s before and after"), std::string("2015-05-21T13:09:13.500"),
        std::string("2015-05-21T04:09:13.500Z"), std::string("UTC+09:00"), card->sha256})
    EXPECT_NE(words.out.find(want), std::string::npos) << want << " not in\n" << words.out;

  // Changes found: one byte of the clip, a snapshot removed, a file added, the readable manifest edited.
  struct Change {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* line;
  };
  const Change changes[] = {
      {"one byte of the clip",
       [](const fs::path& p) {
         std::fstream clip(p / "Event_15_05_21_13_09_12_0m00s-0m02s.mp4", std::ios::in | std::ios::out | std::ios::binary);
         clip.seekp(1000);
         clip.put('\x5a');
       },
       "CHANGED  Event_15_05_21_13_09_12_0m00s-0m02s.mp4"},
      {"a snapshot removed", [](const fs::path& p) { fs::remove(p / "Event_15_05_21_13_09_12_rear.png"); },
       "MISSING  Event_15_05_21_13_09_12_rear.png"},
      {"a file added", [](const fs::path& p) { std::ofstream(p / "originals" / "extra.ts") << "x"; },
       "ADDED    originals/extra.ts"},
      {"the readable manifest edited",
       [](const fs::path& p) { std::ofstream(p / "manifest.txt", std::ios::app) << " "; }, "CHANGED  manifest.txt"},
  };
  for (const Change& change : changes) {
    const fs::path copy = dir_.path() / "changed";
    fs::remove_all(copy);
    fs::copy(package, copy, fs::copy_options::recursive);
    change.make(copy);
    const RunResult checked = Verify(copy);
    EXPECT_EQ(checked.status, 1) << change.what << "\n" << checked.out;
    EXPECT_NE(checked.out.find(change.line), std::string::npos) << change.what << "\n" << checked.out;
    EXPECT_NE(checked.out.find("FAILED: 1 of"), std::string::npos) << change.what << "\n" << checked.out;
  }
  EXPECT_EQ(Verify(dir_.path() / "nothing").status, 1);
}

// A recording whose name is in the camera's old Korean code page (not UTF-8) still gives a package that both checks
// accept: its files are named with the bytes as %NN.
TEST_F(EvidencePackage, ARecordingNamedInNoUtf8GivesAPackageThatChecks) {
  const fs::path recording = test::MakeTestRecording(dir_, "\xbb\xe7\xb0\xed_Event_15_05_21_13_09_12.ts", {});
  const fs::path package = dir_.path() / "package";
  const RunResult made =
      RunProgram({test::BuildPath("tarvix-export").string(), recording.string(), "--evidence", package.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(package / "originals" / "%BB%E7%B0%ED_Event_15_05_21_13_09_12.ts"));
  EXPECT_TRUE(fs::exists(package / "%BB%E7%B0%ED_Event_15_05_21_13_09_12_front.png"));
  const RunResult verified = Verify(package);
  EXPECT_EQ(verified.status, 0) << verified.out;
  const RunResult sums = RunProgram({"sh", "-c", "cd '" + package.string() + "' && sha256sum -c SHA256SUMS"});
  EXPECT_EQ(sums.status, 0) << sums.out << sums.err;
  EXPECT_NE(ReadText(package / "manifest.json").find("\\\\xBB\\\\xE7\\\\xB0\\\\xED_Event"), std::string::npos);
}

// Cancelled after any step, the package leaves nothing behind; the recording is untouched.
TEST_F(EvidencePackage, CancelledAtAnyStepLeavesNothing) {
  fs::create_directories(dir_.path() / "card" / "setting");
  const fs::path recording = MakeCard(dir_.path() / "card");
  fs::copy_file(test::MakeTestRecording(dir_, kName, {}), recording);
  const std::optional<FileDigest> before = HashFile(recording.string());
  const fs::path out = dir_.path() / "out";
  fs::create_directories(out);
  for (const char* at : {"originals", "verified", "clip", "snapshots", "report"}) {
    std::atomic<bool> cancel{false};
    EvidenceRequest request;
    request.clip.input_path = recording.string();
    request.package_folder = (out / "package").string();
    request.step_done = [&](const char* step) { cancel = cancel || std::string(step) == at; };
    const ClipResult result = MakeEvidencePackage(request, nullptr, cancel);
    EXPECT_EQ(result.outcome, ClipOutcome::kCancelled) << at;
    EXPECT_TRUE(fs::is_empty(out)) << at;
  }
  EXPECT_EQ(HashFile(recording.string())->sha256, before->sha256);
}

// A package copies and checks one recording: a span that goes on into the next one is refused before anything is
// written, rather than packaging a clip made partly from files the package does not hold.
TEST_F(EvidencePackage, ASpanIntoAnotherRecordingIsRefused) {
  fs::create_directories(dir_.path() / "card" / "setting");
  const fs::path recording = MakeCard(dir_.path() / "card");
  fs::copy_file(test::MakeTestRecording(dir_, kName, {}), recording);
  const fs::path out = dir_.path() / "out";
  fs::create_directories(out);
  EvidenceRequest request;
  request.clip.input_path = recording.string();
  request.clip.from_ms = 1000;
  request.clip.following = {ClipPiece{recording.string(), "Event_15_05_21_13_09_15.ts", 0, 1000}};
  request.package_folder = (out / "package").string();
  const std::atomic<bool> cancel{false};
  const ClipResult result = MakeEvidencePackage(request, nullptr, cancel);
  EXPECT_EQ(result.outcome, ClipOutcome::kFailed);
  EXPECT_NE(result.message.find("holds one recording"), std::string::npos) << result.message;
  EXPECT_TRUE(fs::is_empty(out));
}

// The card is a real file system (tmpfs in a private mount namespace of a child process) that goes away once the
// original is copied: the package fails and leaves nothing in the destination, not even its temporary folder.
TEST_F(EvidencePackage, ACardPulledOutWhilePackagingLeavesNoPackage) {
  const fs::path source = test::MakeTestRecording(dir_, kName, {});
  const fs::path card = dir_.path() / "card";
  const fs::path out = dir_.path() / "out";
  fs::create_directories(card);
  fs::create_directories(out);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tarvix-card", card.c_str(), "tmpfs", 0, "size=16m") != 0)
      _exit(77);
    fs::create_directories(card / "setting");
    const fs::path recording = MakeCard(card);
    fs::copy_file(source, recording);
    EvidenceRequest request;
    request.clip.input_path = recording.string();
    request.clip.from_ms = 500;
    request.clip.to_ms = 2500;
    request.package_folder = (out / "package").string();
    bool pulled = false;
    request.step_done = [&](const char* step) {
      if (std::string(step) == "originals") pulled = umount2(card.c_str(), MNT_DETACH) == 0;
    };
    const std::atomic<bool> cancel{false};
    const ClipResult result = MakeEvidencePackage(request, nullptr, cancel);
    _exit(!pulled ? 3 : result.outcome == ClipOutcome::kFailed && !result.message.empty() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this system does not let the test mount a file system";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the card was not pulled; 4: the package was made or failed silently";
  EXPECT_TRUE(fs::is_empty(out)) << "something was left: " << fs::directory_iterator(out)->path();
}

}  // namespace
}  // namespace tarvix
