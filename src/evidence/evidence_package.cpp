/*
 * Builds an evidence package: a checked copy of one recording with a clip, snapshots, a report,
 * manifests and checksums made from it. PackageMaker::Run goes through the stages in a fixed
 * order, each leaving in members what later ones need, such as the copy's name and hash, the
 * telemetry, the span and the moment. The work happens in a temporary folder that BuildFolder
 * renames to the package's name at the very end and removes when a stage fails or the user
 * cancels. The manifests come last because they list the hashes of the finished files.
 */
#include "evidence/evidence_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "clip/clip_export.h"
#include "evidence/file_hash.h"
#include "evidence/incident_report.h"
#include "evidence/moment_frames.h"
#include "evidence/moment_time.h"
#include "evidence/package_check.h"
#include "platform/safe_text.h"
#include "platform/temporary_file.h"
#include "playback/png_text.h"
#include "playback/snapshot_capture.h"
#include "telemetry/nmea.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kProgramName = "Tarvix";
constexpr const char* kOriginalsFolder = "originals";

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a.b.ts" gives "a.b"; a name whose one dot comes first, such as ".ts", is kept whole.
std::string StemOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The temporary folder a package is built in: removed with everything in it unless it took the package's name.
class BuildFolder {
 public:
  // The error is swallowed because a destructor must not throw while a failed build is cleaned up.
  ~BuildFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  bool Create(const std::string& package, std::string* problem) {
    const fs::path target(package);
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The folder is made beside the target, so that Commit's rename stays within one file system.
    // mkdtemp writes the random letters over the X's in this same string.
    std::string pattern = (parent / ("." + target.filename().string() + ".part-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      *problem = "The package cannot be made in " + parent.string() + ": " + std::strerror(errno) + ".";
      return false;
    }
    path_ = pattern;
    // mkdtemp makes it private to us; the package is an ordinary folder.
    const mode_t mask = umask(0);
    // The process's mask can be read only by setting it, so the old value goes back at once. With
    // a mask of 022 the folder gets 0755.
    umask(mask);
    chmod(path_.c_str(), 0777 & ~mask);
    return true;
  }
  const std::string& Path() const { return path_; }
  // Gives the folder the package's name; it no longer belongs to this object.
  bool Commit(const std::string& package, std::string* problem) {
    // The rename shows the package under its name in one step, with its contents already in place.
    // When it fails, path_ stays set and the destructor removes the folder.
    if (std::rename(path_.c_str(), package.c_str()) != 0) {
      *problem = "The package could not be saved as " + package + ": " + std::strerror(errno) + ".";
      return false;
    }
    SyncFolder(fs::path(package).has_parent_path() ? fs::path(package).parent_path().string() : ".");
    // An empty path keeps the destructor away from the finished package.
    path_.clear();
    return true;
  }

 private:
  std::string path_;
};

bool WriteTextFile(const std::string& path, const std::string& text) {
  // O_EXCL makes this fail on a name that is already taken instead of overwriting it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
  // close comes first in the expression so that it runs even after a failed write, and its own
  // error counts as a failure too.
  return close(fd) == 0 && written;
}

struct MomentValues {
  std::optional<RoutePoint> position;
  std::optional<double> speed_kmh;
  GpsFix fix;
  bool has_fix = false;
};

std::optional<RoutePoint> PositionOf(const GpsRecord& gps) {
  const RoutePoint point{NmeaToDegrees(SignedLatitudeNmea(gps)), NmeaToDegrees(SignedLongitudeNmea(gps))};
  // NaN has to be caught by isfinite, since it would pass both range comparisons.
  if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude) || std::fabs(point.latitude) > 90 ||
      std::fabs(point.longitude) > 180)
    return std::nullopt;
  return point;
}

// Makes one package: the file lists grow as the stages run, so an object is good for a single Run.
// It keeps references to the request, the callback and the cancel flag, which must outlive it.
class PackageMaker {
 public:
  PackageMaker(const EvidenceRequest& request, const ClipProgressCallback& progress, const std::atomic<bool>& cancel)
      : request_(request), progress_(progress), cancel_(cancel) {}

  // The shares of the whole that the steps take: reading the card (the copy, then the check reading the card and
  // the copy again) dominates; the clip is cut from the copy on the disk.
  static constexpr double kCopyShare = 0.35, kVerifyShare = 0.35, kClipShare = 0.25;

  // The chain of && stops at the first stage that returns false, and that stage has put its reason
  // into the message. A last look at the cancel flag comes right before Commit, after which the
  // package stands.
  ClipResult Run() {
    ClipResult result;
    result.outcome = ClipOutcome::kFailed;
    // Everything after the check is made from the checked copy: what the package shows comes from the bytes it
    // holds, and the card is read only twice.
    const bool made = Prepare(&result.message) && CopyOriginal(&result.message) && Step("originals") &&
                      VerifyOriginal(&result.message) && Step("verified") && MakeClip(&result.message) &&
                      Step("clip") && MakeSnapshots(&result.message) && Step("snapshots") &&
                      MakeReport(&result.message) && Step("report") && WriteManifests(&result.message) &&
                      !cancel_ && folder_.Commit(request_.package_folder, &result.message);
    if (!made) {
      // Cancel is asked about before failure, because a stage that was stopped returns false just
      // like one that failed.
      if (cancel_) result = ClipResult{ClipOutcome::kCancelled, "The evidence package was cancelled.", {}};
      return result;
    }
    report_.Done();
    result.outcome = ClipOutcome::kDone;
    result.files.push_back(request_.package_folder);
    // The names in files_ are relative to the package, and are joined here to its final folder, as
    // the temporary one no longer exists under its old name.
    for (const PackageFile& file : files_) result.files.push_back((fs::path(request_.package_folder) / file.name).string());
    return result;
  }

 private:
  // The callback runs before the flag is read, so a cancel set from within it already stops the
  // next stage.
  bool Step(const char* step) {
    if (request_.step_done) request_.step_done(step);
    return !cancel_;
  }

  void Report(double fraction) { report_.Update(fraction); }

  // Progress while `bytes` of the original pass, as the share [from, from + share) of the whole; stops on cancel.
  BytesDone ReadProgress(double from, double share) {
    return [this, from, share](std::uint64_t bytes) {
      // An unknown or zero size skips the report, as the division would have no meaning;
      // cancelling still works.
      if (original_size_ > 0) Report(from + share * static_cast<double>(bytes) / static_cast<double>(original_size_));
      return !cancel_;
    };
  }

  // Holds until Commit, which clears the folder's path.
  std::string Inside(const std::string& name) const { return (fs::path(folder_.Path()) / name).string(); }

  bool Prepare(std::string* problem) {
    const ClipRequest& clip = request_.clip;
    if (request_.package_folder.empty()) {
      *problem = "No folder was given for the evidence package.";
      return false;
    }
    std::error_code error;
    // symlink_status does not follow links, so a link that leads nowhere also counts as taken.
    if (fs::exists(fs::symlink_status(request_.package_folder, error))) {
      *problem = "The evidence package " + request_.package_folder + " exists already; choose a new folder.";
      return false;
    }
    // This name gives the times, the titles and the clip's name, while the copy in the originals
    // folder is named after the input file.
    name_ = clip.recording_name.empty() ? FileNameOf(clip.input_path) : clip.recording_name;
    return folder_.Create(request_.package_folder, problem);
  }

  bool CopyOriginal(std::string* problem) {
    fs::create_directory(Inside(kOriginalsFolder));
    original_name_ = std::string(kOriginalsFolder) + "/" + PackageFileName(FileNameOf(request_.clip.input_path));
    struct stat info {};
    // The size serves the progress alone, so a failed stat does not end the copy.
    if (stat(request_.clip.input_path.c_str(), &info) == 0) original_size_ = static_cast<std::uint64_t>(info.st_size);
    const std::optional<FileDigest> copied =
        CopyAndHash(request_.clip.input_path, Inside(original_name_), ReadProgress(0, kCopyShare));
    // A copy stopped through ReadProgress must count as a cancel, not as a card that cannot be
    // read.
    if (cancel_) return false;
    if (!copied) {
      *problem = "The recording could not be copied from the card: " + std::string(std::strerror(errno)) + ".";
      return false;
    }
    original_ = *copied;
    return true;
  }

  std::string Copy() const { return Inside(original_name_); }

  bool MakeClip(std::string* problem) {
    track_ = LoadTelemetry(Copy());
    // Just this result ends the package; with the others the stages go on with whatever samples
    // there are.
    if (track_.result == TelemetryReadResult::kCannotOpen) {
      *problem = "The recording is no transport stream that can be read.";
      return false;
    }
    ClipRequest clip = request_.clip;
    // The caller's request is copied and pointed at the checked copy and the build folder.
    // output_path is cleared so that a path set by the caller does not carry over into the build.
    clip.input_path = Copy();
    clip.recording_name = name_;
    clip.output_folder = folder_.Path();
    clip.output_path.clear();
    const ClipProgressCallback part = [this](double fraction, double) {
      // The clip's part starts at 0.70 and ends at 0.95, where MakeSnapshots takes over.
      Report(kCopyShare + kVerifyShare + kClipShare * fraction);
    };
    const ClipResult made = ExportClip(clip, part, cancel_);
    if (made.outcome != ClipOutcome::kDone) {
      *problem = made.message;
      return false;
    }
    // The clip is named after the recording; a name that is not UTF-8 takes its package form, so that the
    // manifest and SHA256SUMS can name it.
    for (std::size_t i = 0; i < made.files.size(); ++i) {
      const std::string name = PackageFileName(FileNameOf(made.files[i]));
      // The file is renamed just when its package form differs from the name it already has.
      if (name != FileNameOf(made.files[i]) && std::rename(made.files[i].c_str(), Inside(name).c_str()) != 0) {
        *problem = "The clip could not be named " + name + ": " + std::strerror(errno) + ".";
        return false;
      }
      // The first file of the export is taken as the clip, and those after it as its track files.
      clip_files_.push_back({name, i == 0 ? "clip" : "track"});
    }
    from_ms_ = clip.from_ms;
    // The recording's length comes from the telemetry loaded above, and the lines below need it to
    // turn "to the end" into a time.
    length_ms_ = track_.duration_ms;
    to_ms_ = clip.to_ms == kClipToEnd ? length_ms_ : clip.to_ms;
    // A span from 10000 to 30000 ms has its middle at 20000.
    moment_ms_ = request_.moment_ms == kMomentInTheMiddle ? (from_ms_ + to_ms_) / 2 : request_.moment_ms;
    return true;
  }

  // The copy read back from the disk and the recording read again from the card must both give the hash of what
  // was copied: a card going bad or pulled meanwhile, or a write that did not reach the disk, shows here.
  bool VerifyOriginal(std::string* problem) {
    const double from = kCopyShare, half = kVerifyShare / 2;
    // Reading the copy moves the progress from 0.35 to 0.525, and reading the card from there to
    // 0.70.
    const std::optional<FileDigest> copy = HashFile(Inside(original_name_), true, ReadProgress(from, half));
    const std::optional<FileDigest> card = HashFile(request_.clip.input_path, true, ReadProgress(from + half, half));
    if (cancel_) return false;
    if (!card) {
      *problem = "The recording can no longer be read from the card to check its copy: " +
                 std::string(std::strerror(errno)) + ".";
      return false;
    }
    // Both are compared with the hash taken while copying, so a difference on either side stops
    // the package.
    if (!copy || copy->sha256 != original_.sha256 || card->sha256 != original_.sha256) {
      *problem = "The copy of the recording does not match the card: the package was not made.";
      return false;
    }
    return true;
  }

  MomentValues ValuesAt(std::int64_t elapsed_ms) const {
    MomentValues values;
    // The moment as a share of the recording: 15000 of 60000 ms is 0.25. A recording without a
    // length uses 0 and avoids the division.
    const double position =
        length_ms_ > 0 ? static_cast<double>(elapsed_ms) / static_cast<double>(length_ms_) : 0.0;
    const TelemetryUpdate update = UpdateTelemetry(track_, FileType::Ts, position);
    // Without a fix, position and speed both stay empty, and the report and manifests leave them
    // out.
    if (update.fix) {
      values.fix = *update.fix;
      values.has_fix = true;
      const std::int32_t index = SampleIndexForPosition(position, static_cast<std::int64_t>(track_.gps.size()));
      // A fix may still come with a position outside the valid range; then the speed is kept and
      // the position stays empty.
      if (index >= 0) values.position = PositionOf(track_.gps[static_cast<std::size_t>(index)]);
      values.speed_kmh = update.fix->speed_knots * kKmhPerKnot;
    }
    return values;
  }

  bool MakeSnapshots(std::string* problem) {
    pictures_ = PicturesAt(Copy(), moment_ms_);
    // The front picture is required, while a missing rear one is passed over in the loop below.
    if (!pictures_.front) {
      *problem = "The recording has no picture at the moment of the package.";
      return false;
    }
    ViewerState state;
    state.current_name = name_;
    const MomentValues values = ValuesAt(moment_ms_);
    state.has_fix = values.has_fix;
    state.fix = values.fix;
    const PngTexts notes = SnapshotNotesFor(state);
    const std::string stem = PackageFileName(StemOf(name_));
    for (const auto& [picture, camera] : {std::pair{pictures_.front.get(), "front"}, {pictures_.rear.get(), "rear"}}) {
      if (picture == nullptr) continue;
      const std::string name = stem + "_" + camera + ".png";
      // Cairo writes the picture first and the notes are then added to the file. Both must be done
      // before WriteManifests takes its hash.
      if (cairo_surface_write_to_png(picture, Inside(name).c_str()) != CAIRO_STATUS_SUCCESS ||
          !AddPngTexts(Inside(name), notes)) {
        *problem = "The snapshot " + name + " could not be written.";
        return false;
      }
      snapshot_files_.push_back(name);
    }
    Report(0.95);
    return true;
  }

  PngTexts SnapshotNotesFor(const ViewerState& state) const {
    PngTexts notes = SnapshotNotes(state, moment_ms_, request_.clip.zone);
    notes.emplace_back("Software", std::string(kProgramName) + " " + TARVIX_VERSION);
    return notes;
  }

  bool MakeReport(std::string* problem) {
    const RecordingTimes times(name_, request_.clip.zone);
    ReportContent content;
    content.title = SafeUtf8(name_);
    content.span_text = ClipTimeText(from_ms_) + " to " + ClipTimeText(to_ms_) + " of the recording";
    content.moment = times.At(moment_ms_);
    content.zone_description = ZoneDescription(request_.clip.zone);
    const MomentValues values = ValuesAt(moment_ms_);
    content.position = values.position;
    content.speed_kmh = values.speed_kmh;
    // The shorter list sets the count, so that index i is valid in both.
    const std::size_t n = std::min(track_.gps.size(), track_.gsensor.size());
    const double moment_s = static_cast<double>(moment_ms_) / 1000.0;
    for (std::size_t i = 0; i < n; ++i) {
      // The route takes in the whole recording, while the graph samples below are limited to a
      // window around the moment.
      if (const std::optional<RoutePoint> point = PositionOf(track_.gps[i])) content.route.push_back(*point);
      // Seconds from the moment, negative before it: with the moment at 30000 ms, a sample at
      // 28000 gets -2.0.
      const double at = static_cast<double>(SampleElapsedMs(i, n, length_ms_)) / 1000.0 - moment_s;
      if (std::fabs(at) <= kGraphSeconds)
        content.samples.push_back({at, track_.gps[i].speed_knots * kKmhPerKnot, track_.gsensor[i].a0,
                                   track_.gsensor[i].a1, track_.gsensor[i].a2});
    }
    content.route_moment = values.position;
    // The report borrows the pictures, which stay owned by this object.
    content.pictures = &pictures_;
    content.originals.emplace_back(SafeUtf8(FileNameOf(request_.clip.input_path)), original_.sha256);
    // Taken once and kept, so that the report and both manifests bear the same time. This is why
    // MakeReport must run before WriteManifests.
    made_at_ = UtcNowText();
    content.made_by = std::string(kProgramName) + " " + TARVIX_VERSION + ", " + made_at_;
    if (!WriteIncidentReport(content, Inside("report.pdf"))) {
      *problem = "The report could not be written.";
      return false;
    }
    Report(0.98);
    return true;
  }

  bool HashInto(const std::string& name, const char* role, std::string* problem) {
    // The hash comes from the file as it stands in the build folder, so nothing may change that
    // file afterwards.
    const std::optional<FileDigest> digest = HashFile(Inside(name));
    if (!digest) {
      *problem = "The package's file " + name + " cannot be read back.";
      return false;
    }
    files_.push_back({name, digest->size, digest->sha256, role});
    return true;
  }

  json TimesJson(std::int64_t elapsed_ms, const RecordingTimes& times) const {
    // A camera or UTC time that is not known becomes a JSON null, so the keys are present either
    // way.
    const MomentTimes at = times.At(elapsed_ms);
    json value = {{"elapsed_ms", elapsed_ms}, {"camera_time", at.camera.empty() ? json() : json(at.camera)},
                  {"utc_time", at.utc.empty() ? json() : json(at.utc)}};
    return value;
  }

  bool WriteManifests(std::string* problem) {
    // The original keeps the hash from the copying, which VerifyOriginal has already confirmed,
    // and is not read again. The order of entries here is the order in the manifests, the checksum
    // file and the result.
    files_.push_back({original_name_, original_.size, original_.sha256, "original"});
    for (const auto& [name, role] : clip_files_)
      if (!HashInto(name, role, problem)) return false;
    for (const std::string& name : snapshot_files_)
      if (!HashInto(name, "snapshot", problem)) return false;
    if (!HashInto("report.pdf", "report", problem)) return false;

    const RecordingTimes times(name_, request_.clip.zone);
    const ClockZone& zone = request_.clip.zone;
    const MomentValues values = ValuesAt(moment_ms_);
    json manifest;
    manifest["format"] = "tarvix-evidence-package";
    manifest["format_version"] = 1;
    manifest["program"] = {{"name", kProgramName}, {"version", TARVIX_VERSION}};
    manifest["made_at_utc"] = made_at_;
    manifest["recordings"] = json::array({{{"name", SafeUtf8(name_)}, {"file", original_name_},
                                           {"path_on_card", SafeUtf8(fs::absolute(request_.clip.input_path).string())},
                                           {"length_ms", length_ms_}}});
    manifest["camera_clock"] = {{"utc_offset", zone.offset_minutes ? json(OffsetText(*zone.offset_minutes)) : json()},
                                {"source", ZoneSourceKey(zone.source)},
                                {"description", ZoneDescription(zone)}};
    manifest["span"] = {{"from", TimesJson(from_ms_, times)}, {"to", TimesJson(to_ms_, times)}};
    json moment = TimesJson(moment_ms_, times);
    if (values.position) {
      moment["latitude"] = values.position->latitude;
      moment["longitude"] = values.position->longitude;
      moment["iso6709"] = Iso6709Text(values.position->latitude, values.position->longitude);
    }
    // Rounded to hundredths: 61.1157 is written as 61.12.
    if (values.speed_kmh) moment["speed_kmh"] = std::round(*values.speed_kmh * 100) / 100;
    manifest["moment"] = moment;
    json files = json::array();
    for (const PackageFile& file : files_)
      files.push_back({{"name", file.name}, {"size", file.size}, {"sha256", file.sha256}, {"role", file.role}});
    manifest["files"] = files;

    const std::string text = ManifestText(times, values);
    // The replace handler puts the Unicode replacement character where text is not valid UTF-8;
    // the default handler would throw.
    if (!WriteTextFile(Inside(kManifestJsonName),
                       manifest.dump(2, ' ', false, json::error_handler_t::replace) + "\n") ||
        !WriteTextFile(Inside(kManifestTextName), text)) {
      *problem = "The manifest could not be written.";
      return false;
    }
    // A copy of the list, because the manifests cannot hold their own hashes. SHA256SUMS covers
    // them as well, but not itself.
    std::vector<PackageFile> summed = files_;
    for (const char* name : {kManifestJsonName, kManifestTextName}) {
      const std::optional<FileDigest> digest = HashFile(Inside(name));
      if (!digest) return false;
      summed.push_back({name, digest->size, digest->sha256, "manifest"});
    }
    if (!WriteTextFile(Inside(kSumsName), Sha256SumsText(summed))) {
      *problem = "SHA256SUMS could not be written.";
      return false;
    }
    // The folders are synced here, before Commit gives the package its name.
    SyncFolder(folder_.Path());
    SyncFolder(Inside(kOriginalsFolder));
    return true;
  }

  std::string ManifestText(const RecordingTimes& times, const MomentValues& values) const {
    const auto line = [](const std::string& label, const std::string& value) {
      std::string padded = label;
      // Labels are padded to 24 characters so that the values line up; a longer label is kept
      // whole.
      padded.resize(std::max<std::size_t>(label.size(), 24), ' ');
      return padded + value + "\n";
    };
    // Gives the camera's time with UTC beside it, a note that UTC is not known, or a note that the
    // name carries no time.
    const auto moment_line = [&](std::int64_t ms) {
      const MomentTimes at = times.At(ms);
      if (at.camera.empty()) return std::string("(the recording's name carries no time)");
      return at.camera + " camera time" + (at.utc.empty() ? ", UTC not known" : " = " + at.utc);
    };
    std::string text = "EVIDENCE PACKAGE\n\n";
    text += line("Recording:", SafeUtf8(name_));
    text += line("On the card:", SafeUtf8(fs::absolute(request_.clip.input_path).string()));
    text += line("Camera clock:", ZoneDescription(request_.clip.zone));
    text += line("Span from:", moment_line(from_ms_) + " (" + ClipTimeText(from_ms_) + ")");
    text += line("Span to:", moment_line(to_ms_) + " (" + ClipTimeText(to_ms_) + ")");
    text += line("Moment:", moment_line(moment_ms_) + " (" + ClipTimeText(moment_ms_) + ")");
    if (values.position) {
      char position[96];
      std::snprintf(position, sizeof position, "%.6f, %.6f (%s)", values.position->latitude,
                    values.position->longitude, Iso6709Text(values.position->latitude, values.position->longitude).c_str());
      text += line("Position:", position);
    }
    if (values.speed_kmh) {
      char speed[32];
      std::snprintf(speed, sizeof speed, "%.0f km/h", *values.speed_kmh);
      text += line("Speed:", speed);
    }
    text += line("Made by:", std::string(kProgramName) + " " + TARVIX_VERSION);
    text += line("Made at:", made_at_);
    text += "\nFILES (size in bytes, SHA-256)\n\n";
    // The manifests are absent from this list, because the text is composed before they are
    // written.
    for (const PackageFile& file : files_)
      text += file.sha256 + "  " + std::to_string(file.size) + "  " + file.name + "  (" + file.role + ")\n";
    text += "\nCheck with: tarvix-verify <this folder>, or sha256sum -c SHA256SUMS inside it.\n";
    return text;
  }

  const EvidenceRequest& request_;
  const ClipProgressCallback& progress_;
  const std::atomic<bool>& cancel_;
  // Built from progress_, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  ProgressReport report_{progress_};
  std::uint64_t original_size_ = 0;
  // Destroyed with this object, which is what removes an unfinished package.
  BuildFolder folder_;
  std::string name_;
  TelemetryTrack track_;
  std::string original_name_;
  FileDigest original_;
  // The roles are pointers to string literals, which live as long as the program.
  std::vector<std::pair<std::string, const char*>> clip_files_;
  std::vector<std::string> snapshot_files_;
  std::vector<PackageFile> files_;
  MomentPictures pictures_;
  std::int64_t from_ms_ = 0, to_ms_ = 0, moment_ms_ = 0, length_ms_ = 0;
  std::string made_at_;
};

}  // namespace

std::string PackageFileName(const std::string& name) { return SafeFileName(name); }

std::string FreePackageFolder(const std::string& folder, const std::string& recording_name, std::int64_t from_ms,
                              std::int64_t to_ms) {
  // The folder is joined as it stands, without a separator, so it has to end in a slash.
  const std::string base = folder + StemOf(ClipFileName(recording_name, from_ms, to_ms)) + "_evidence";
  std::string candidate = base;
  std::error_code error;
  // A taken name is followed by "_evidence_2", then "_evidence_3" and so on. The name is free at
  // this moment but not reserved, and Prepare checks again.
  for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) candidate = base + "_" + std::to_string(n);
  return candidate;
}

ClipResult MakeEvidencePackage(const EvidenceRequest& request, const ClipProgressCallback& progress,
                               const std::atomic<bool>& cancel) {
  // The package copies and checks one recording; a clip of others would come from files it does not hold.
  if (!request.clip.following.empty())
    return ClipResult{ClipOutcome::kFailed,
                      "An evidence package holds one recording, and this span goes on into " +
                          FileNameOf(request.clip.following.front().input_path) +
                          ": mark a span within one recording.",
                      {}};
  // The maker is a temporary, so the folder of a failed or cancelled build is gone by the time the
  // caller has the result.
  return PackageMaker(request, progress, cancel).Run();
}

}  // namespace tarvix
