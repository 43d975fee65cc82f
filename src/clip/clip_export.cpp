#include "clip/clip_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

#include "clip/clip_bar.h"
#include "clip/clip_compose.h"
#include "clip/clip_geometry.h"
#include "clip/clip_input.h"
#include "clip/clip_output.h"
#include "evidence/moment_time.h"
#include "evidence/safe_text.h"
#include "library/recording_time.h"
#include "telemetry/nmea.h"
#include "platform/error_reason.h"
#include "platform/temporary_file.h"
#include "telemetry/telemetry_export.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix {

namespace {

using clip::Channel;

constexpr AVRational kMilliseconds{1, 1000};
// The overlay holds every front frame until the rear frame of its time has come. A rear stream that stops (the rear
// camera unplugged) would make it hold all of them; after this long without one the front goes on alone.
constexpr std::int64_t kLongestRearGapMs = 2000;

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string WithExtension(const std::string& path, const char* extension) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? path.substr(0, dot) : path) + extension;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The files of one export under their temporary names: removed unless every one of them took its real name.
class PartFiles {
 public:
  ~PartFiles() {
    for (const Part& part : parts_) unlink((part.renamed ? part.final_path : part.temporary).c_str());
  }
  // Creates the temporary file for `final_path`; its path, or empty when it cannot be created.
  std::string Create(const std::string& final_path, std::string* problem) {
    std::string temporary;
    const int fd = CreateTemporaryFile(FolderOf(final_path), ".part", temporary);
    if (fd < 0) {
      *problem = "The clip cannot be written to " + FolderOf(final_path) + ": " + ErrorReason(errno) + ".";
      return {};
    }
    close(fd);
    parts_.push_back(Part{temporary, final_path, false});
    return temporary;
  }
  // Puts every file on the disk and gives it its real name, replacing an older file of that name.
  bool Commit(std::string* problem) {
    for (const Part& part : parts_) {
      const int fd = open(part.temporary.c_str(), O_RDONLY | O_CLOEXEC);
      const bool synced = fd >= 0 && fsync(fd) == 0;
      if (fd >= 0) close(fd);
      if (!synced) {
        *problem = "The clip could not be saved: " + ErrorReason(errno) + ".";
        return false;
      }
    }
    for (Part& part : parts_) {
      if (std::rename(part.temporary.c_str(), part.final_path.c_str()) != 0) {
        *problem = "The clip could not be saved as " + part.final_path + ": " + ErrorReason(errno) + ".";
        return false;
      }
      part.renamed = true;
    }
    for (const Part& part : parts_) SyncFolder(FolderOf(part.final_path));
    parts_.clear();
    return true;
  }

 private:
  struct Part {
    std::string temporary;
    std::string final_path;
    bool renamed;
  };
  std::vector<Part> parts_;
};

class ClipExporter {
 public:
  ClipExporter(const ClipRequest& request, const ClipProgressCallback& progress, const std::atomic<bool>& cancel,
               const std::function<void(const std::string&)>& named)
      : request_(request), progress_(progress), cancel_(cancel), named_(named) {}

  ClipResult Run() {
    ClipResult result;
    result.outcome = ClipOutcome::kFailed;
    if (!Prepare(&result.message) || !Compose(&result.message) || !WriteTrack(&result.message)) {
      if (cancel_) result = ClipResult{ClipOutcome::kCancelled, "The export was cancelled.", {}};
      return result;
    }
    if (!parts_.Commit(&result.message)) return result;
    progress_.Done();
    result.outcome = ClipOutcome::kDone;
    result.files = {video_path_};
    result.files.insert(result.files.end(), files_.begin(), files_.end());
    return result;
  }

 private:
  bool Prepare(std::string* problem) {
    const std::string name = request_.recording_name.empty() ? FileNameOf(request_.input_path) : request_.recording_name;
    if (!input_.Open(request_.input_path, problem)) return false;
    length_ms_ = input_.LengthMs();
    from_ms_ = request_.from_ms;
    to_ms_ = request_.to_ms == kClipToEnd ? length_ms_ : request_.to_ms;
    if (*problem = SpanProblem(from_ms_, to_ms_, length_ms_); !problem->empty()) return false;
    last_front_ms_ = last_rear_ms_ = from_ms_;

    video_path_ = request_.output_path;
    if (video_path_.empty()) {
      std::string folder = request_.output_folder.empty() ? "." : request_.output_folder;
      if (folder.back() != '/') folder += '/';
      struct stat info {};
      if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *problem = "The export folder " + folder + " does not exist.";
        return false;
      }
      video_path_ = folder + ClipFileName(name, from_ms_, to_ms_);
    }
    // The recording is only ever read: a clip named like it would take its place.
    if (SameFile(video_path_, request_.input_path)) {
      *problem = "The clip cannot replace the recording it is cut from.";
      return false;
    }
    if (named_) named_(video_path_);

    track_ = LoadTelemetry(request_.input_path);
    // The samples are spread over the length the telemetry reader measured, as in the viewer's display.
    const std::int64_t samples_length_ms = track_.duration_ms > 0 ? track_.duration_ms : length_ms_;
    bar_.emplace(track_, RecordingStartOf(name), samples_length_ms, request_.speed_unit);
    timing_ = TrackTiming{RecordingTimes(name, request_.zone), samples_length_ms, track_.gps.size()};

    const AVCodecContext& front = input_.Decoder(clip::kFront);
    const bool rear = input_.Has(clip::kRear);
    geometry_ = ClipGeometryFor(request_.layout, front.width, front.height, rear ? input_.Decoder(clip::kRear).width : 0,
                                rear ? input_.Decoder(clip::kRear).height : 0);
    if (!composer_.BuildPicture(geometry_, PictureFormatOf(clip::kFront),
                                rear ? PictureFormatOf(clip::kRear) : clip::PictureFormat{}, problem))
      return false;
    clip::PictureSettings picture{geometry_.width, geometry_.height, composer_.PictureTimeBase(), input_.FrameRate()};
    clip::SoundSettings sound;
    if (input_.Has(clip::kSound)) {
      sound.sample_rate = input_.Decoder(clip::kSound).sample_rate;
      sound.layout = input_.Decoder(clip::kSound).ch_layout;
    }
    if (!output_.OpenEncoders(picture, sound, problem)) return false;
    if (output_.HasSound()) {
      clip::SoundFormat format{sound.sample_rate, input_.Decoder(clip::kSound).sample_fmt, sound.layout};
      if (!composer_.BuildSound(format, output_.SoundSampleFormat(), output_.SoundFrameSize(), to_ms_ - from_ms_,
                                problem))
        return false;
    }
    const std::string video_part = parts_.Create(video_path_, problem);
    return !video_part.empty() && output_.Start(video_part, VideoTags(name), problem);
  }

  // When and where the clip begins, as phones tag their videos: creation_time in UTC (left out when the camera's
  // offset is not known: a guessed UTC would mislead), the first sample's position in ISO 6709, and a comment with
  // the camera's own clock.
  std::vector<std::pair<std::string, std::string>> VideoTags(const std::string& name) const {
    std::vector<std::pair<std::string, std::string>> tags;
    const MomentTimes start = timing_.times.At(from_ms_);
    if (!start.utc.empty()) tags.emplace_back("creation_time", start.utc);
    const SampleSpan span = SampleSpanForTimeRange(track_, from_ms_, to_ms_);
    if (span.first < span.end && span.first < track_.gps.size()) {
      const GpsRecord& gps = track_.gps[span.first];
      const double latitude = NmeaToDegrees(SignedLatitudeNmea(gps));
      const double longitude = NmeaToDegrees(SignedLongitudeNmea(gps));
      if (std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180) tags.emplace_back("location", Iso6709Text(latitude, longitude));
    }
    std::string comment = "Cut from " + SafeUtf8(name);
    if (!start.camera.empty()) comment += "; starts at " + start.camera + " camera time";
    comment += "; camera clock's offset from UTC: " + ZoneDescription(request_.zone);
    tags.emplace_back("comment", comment);
    return tags;
  }

  clip::PictureFormat PictureFormatOf(Channel channel) const {
    const AVCodecContext& d = input_.Decoder(channel);
    return clip::PictureFormat{d.width, d.height, d.pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : d.pix_fmt,
                               input_.TimeBase(channel), d.sample_aspect_ratio};
  }

  // Decodes from just before the span to its end and composes and encodes every frame inside it.
  bool Compose(std::string* problem) {
    input_.SeekBefore(from_ms_);
    const auto sink = [&](Channel channel, AVFrame* frame, std::int64_t since_start) {
      return TakeFrame(channel, frame, since_start, problem);
    };
    for (;;) {
      if (cancel_) return false;
      const clip::ClipInput::Step step = input_.DecodeNext(sink, problem);
      if (step == clip::ClipInput::Step::kFailed) return false;
      if (rear_stalled_ && !EndStalledRear(sink, problem)) return false;
      if (!WriteComposed(problem)) return false;
      if (step == clip::ClipInput::Step::kEnd || SpanRead()) break;
    }
    if (!composer_.Finish()) {
      *problem = "The clip could not be composed.";
      return false;
    }
    if (!WriteComposed(problem) || cancel_) return false;
    if (pictures_ == 0) {
      *problem = "The recording has no picture in this span.";
      return false;
    }
    return output_.Finish(problem);
  }

  // A rear stream that stopped: the frames its decoder still holds are composed first (a decoder working on many
  // frames at once holds a fraction of a second of them), then the front goes on alone.
  bool EndStalledRear(const clip::ClipInput::FrameSink& sink, std::string* problem) {
    rear_stalled_ = false;
    if (!input_.DrainChannel(clip::kRear, sink, problem)) return false;
    rear_ended_ = true;
    if (composer_.EndRear()) return true;
    *problem = "The clip could not be composed.";
    return false;
  }

  bool SpanRead() const {
    return done_[clip::kFront] && (done_[clip::kRear] || rear_ended_ || !input_.Has(clip::kRear)) &&
           (done_[clip::kSound] || !composer_.HasSound());
  }

  bool TakeFrame(Channel channel, AVFrame* frame, std::int64_t since_start, std::string* problem) {
    const AVRational base = input_.TimeBase(channel);
    const std::int64_t from = av_rescale_q(from_ms_, kMilliseconds, base);
    const std::int64_t to = av_rescale_q(to_ms_, kMilliseconds, base);
    if (since_start >= to) {
      done_[channel] = true;
      return true;
    }
    bool pushed = true;
    if (channel == clip::kSound) {
      if (!composer_.HasSound()) return true;
      const std::int64_t end = since_start + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate}, base);
      if (end <= from) return true;
      // The sound filters cut the first frame at the span's start to the sample.
      frame->pts = av_rescale_q(since_start - from, base, AVRational{1, frame->sample_rate});
      pushed = composer_.PushSound(frame);
    } else if (since_start >= from) {
      frame->pts = since_start - from;
      const std::int64_t elapsed_ms = av_rescale_q_rnd(since_start, base, kMilliseconds, AV_ROUND_DOWN);
      if (channel == clip::kFront) {
        last_front_ms_ = elapsed_ms;
        pushed = composer_.PushFront(frame, bar_->TextsAt(elapsed_ms));
        if (!rear_ended_ && input_.Has(clip::kRear) && elapsed_ms - last_rear_ms_ > kLongestRearGapMs)
          rear_stalled_ = true;
      } else if (!rear_ended_ && elapsed_ms - last_front_ms_ <= kLongestRearGapMs) {
        // Rear frames far ahead of a front stream that stopped would pile up the same way: they are left out.
        last_rear_ms_ = elapsed_ms;
        pushed = composer_.PushRear(frame);
      }
    }
    if (!pushed) *problem = "The clip could not be composed.";
    return pushed;
  }

  // Encodes whatever the filters have ready.
  bool WriteComposed(std::string* problem) {
    for (;;) {
      const int got = composer_.PullPicture(composed_.get());
      if (got < -1) {
        *problem = "The clip could not be composed.";
        return false;
      }
      if (got != 1) break;
      ++pictures_;
      const double done_ms = av_q2d(composer_.PictureTimeBase()) * 1000.0 * static_cast<double>(composed_->pts);
      const bool written = output_.WritePicture(composed_.get(), problem);
      av_frame_unref(composed_.get());
      if (!written) return false;
      progress_.Update(done_ms / static_cast<double>(to_ms_ - from_ms_));
    }
    while (composer_.HasSound()) {
      const int got = composer_.PullSound(composed_.get());
      if (got < -1) {
        *problem = "The clip's sound could not be composed.";
        return false;
      }
      if (got != 1) break;
      const bool written = output_.WriteSound(composed_.get(), problem);
      av_frame_unref(composed_.get());
      if (!written) return false;
    }
    return true;
  }

  // The span's telemetry beside the video, in the forms of tarvix-telemetry: the samples the bar shows.
  bool WriteTrack(std::string* problem) {
    if (cancel_) return false;
    const SampleSpan span = SampleSpanForTimeRange(track_, from_ms_, to_ms_);
    const std::string name = FileNameOf(WithExtension(video_path_, ""));
    return WriteTrackFile(WithExtension(video_path_, ".gpx"),
                          [&](std::FILE* out) { WriteTelemetryGpx(out, track_, name, span, &timing_); }, problem) &&
           WriteTrackFile(WithExtension(video_path_, ".csv"),
                          [&](std::FILE* out) { WriteTelemetryCsv(out, track_, span, &timing_); }, problem);
  }

  bool WriteTrackFile(const std::string& path, const std::function<void(std::FILE*)>& write, std::string* problem) {
    const std::string part = parts_.Create(path, problem);
    if (part.empty()) return false;
    std::FILE* out = std::fopen(part.c_str(), "wb");
    bool written = out != nullptr;
    if (written) {
      write(out);
      written = std::fflush(out) == 0 && !std::ferror(out);
      written = std::fclose(out) == 0 && written;
    }
    if (!written) *problem = "The clip's track could not be written to " + path + ": " + ErrorReason(errno) + ".";
    else files_.push_back(path);
    return written;
  }

  const ClipRequest& request_;
  ProgressReport progress_;
  const std::atomic<bool>& cancel_;
  const std::function<void(const std::string&)>& named_;
  clip::ClipInput input_;
  clip::ClipComposer composer_;
  clip::ClipOutput output_;
  PartFiles parts_;
  TelemetryTrack track_;
  std::optional<ClipBar> bar_;
  TrackTiming timing_{RecordingTimes(std::nullopt, ClockZone{}), 0, 0};
  ClipGeometry geometry_;
  std::string video_path_;
  std::vector<std::string> files_;  // the track files written beside the video
  std::int64_t length_ms_ = 0;
  std::int64_t from_ms_ = 0;
  std::int64_t to_ms_ = 0;
  bool done_[clip::kChannelCount] = {false, false, false};
  std::int64_t last_front_ms_ = 0;  // times of the latest frames given to the overlay
  std::int64_t last_rear_ms_ = 0;
  bool rear_ended_ = false;
  bool rear_stalled_ = false;  // the front is far ahead of the last rear frame: the rear stream stopped
  std::int64_t pictures_ = 0;
  clip::FrameHandle composed_ = clip::NewFrame();
};

}  // namespace

ClipResult ExportClip(const ClipRequest& request, const ClipProgressCallback& progress,
                      const std::atomic<bool>& cancel, const std::function<void(const std::string&)>& named) {
  // The encoders' statistics on every export are noise to a user; errors still show.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
  return ClipExporter(request, progress, cancel, named).Run();
}

ClipExportJob::ClipExportJob(ClipRequest request, ClipProgressCallback progress, DoneCallback done)
    : ExportJob([request = std::move(request)](const ClipProgressCallback& report,
                                               const std::atomic<bool>& cancel) {
        return ExportClip(request, report, cancel);
      },
                std::move(progress), std::move(done)) {}

}  // namespace tarvix
