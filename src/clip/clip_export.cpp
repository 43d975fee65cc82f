#include "clip/clip_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "clip/clip_bar.h"
#include "clip/clip_compose.h"
#include "clip/clip_geometry.h"
#include "clip/clip_input.h"
#include "clip/clip_output.h"
#include "evidence/moment_time.h"
#include "library/recording_time.h"
#include "platform/error_reason.h"
#include "platform/safe_text.h"
#include "platform/temporary_file.h"
#include "telemetry/nmea.h"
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

// One recording of the clip as the export reads it: the part taken, its decoded streams and its telemetry.
struct PieceInput {
  ClipPiece piece;
  std::string name;  // names the files and carries the start time
  clip::ClipInput input;
  std::int64_t from_ms = 0;
  std::int64_t to_ms = 0;  // resolved from kClipToEnd
  TelemetryTrack track;
  std::optional<ClipBar> bar;
  TrackTiming timing{RecordingTimes(std::nullopt, ClockZone{}), 0, 0};
  SampleSpan span;  // the samples the bar shows while the piece plays
};

std::vector<ClipPiece> PiecesOf(const ClipRequest& request) {
  std::vector<ClipPiece> pieces{ClipPiece{request.input_path, request.recording_name, request.from_ms, request.to_ms}};
  pieces.insert(pieces.end(), request.following.begin(), request.following.end());
  return pieces;
}

// Frames of `count` samples of silence in a sound format.
clip::FrameHandle Silence(const AVFrame& like, int count) {
  clip::FrameHandle silence = clip::NewFrame();
  if (!silence) return silence;
  silence->format = like.format;
  silence->sample_rate = like.sample_rate;
  silence->nb_samples = count;
  if (av_channel_layout_copy(&silence->ch_layout, &like.ch_layout) < 0 || av_frame_get_buffer(silence.get(), 0) < 0)
    return nullptr;
  av_samples_set_silence(silence->data, 0, count, like.ch_layout.nb_channels, static_cast<AVSampleFormat>(like.format));
  return silence;
}

// Samples [first, first + count) of a sound frame as a frame of their own.
clip::FrameHandle SamplesOf(const AVFrame& frame, int first, int count) {
  clip::FrameHandle part = Silence(frame, count);
  if (!part) return part;
  av_samples_copy(part->data, frame.data, 0, first, count, frame.ch_layout.nb_channels,
                  static_cast<AVSampleFormat>(frame.format));
  return part;
}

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
  // Opens every recording of the clip (so that a bad one fails the export before anything is written), then the
  // filters, the encoders and the file.
  bool Prepare(std::string* problem) {
    const std::vector<ClipPiece> pieces = PiecesOf(request_);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      auto piece = std::make_unique<PieceInput>();
      piece->piece = pieces[k];
      if (!OpenPiece(*piece, k, problem)) return false;
      total_ms_ += piece->to_ms - piece->from_ms;
      pieces_.push_back(std::move(piece));
    }
    PieceInput& first = *pieces_.front();
    if (!PrepareFront(first, problem)) return false;

    video_path_ = request_.output_path;
    if (video_path_.empty()) {
      std::string folder = request_.output_folder.empty() ? "." : request_.output_folder;
      if (folder.back() != '/') folder += '/';
      struct stat info {};
      if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *problem = "The export folder " + folder + " does not exist.";
        return false;
      }
      video_path_ = folder + ClipFileName(first.name, first.from_ms, first.from_ms + total_ms_);
    }
    // The recordings are only ever read: a clip named like one of them would take its place.
    for (const auto& piece : pieces_) {
      if (SameFile(video_path_, piece->piece.input_path)) {
        *problem = "The clip cannot replace the recording it is cut from.";
        return false;
      }
    }
    if (named_) named_(video_path_);

    const clip::ClipInput& input = first.input;
    const AVCodecContext& front = input.Decoder(clip::kFront);
    const bool rear = input.Has(clip::kRear);
    front_change_.crop = request_.front_crop;
    if (request_.front_crop)
      front_change_.enlargement = CropEnlargement(*request_.front_crop, front.width, front.height);
    front_change_.adjustments = request_.front_adjustments;
    rear_change_.adjustments = request_.rear_adjustments;
    const int shown_width = request_.front_crop ? request_.front_crop->width * front_change_.enlargement : front.width;
    const int shown_height =
        request_.front_crop ? request_.front_crop->height * front_change_.enlargement : front.height;
    geometry_ = ClipGeometryFor(request_.layout, shown_width, shown_height,
                                rear ? input.Decoder(clip::kRear).width : 0, rear ? input.Decoder(clip::kRear).height : 0);
    if (!composer_.BuildPicture(geometry_, PictureFormatOf(input, clip::kFront),
                                rear ? PictureFormatOf(input, clip::kRear) : clip::PictureFormat{}, front_change_,
                                rear_change_, problem))
      return false;
    frame_interval_ = av_inv_q(input.FrameRate());
    clip::PictureSettings picture{geometry_.width, geometry_.height, composer_.PictureTimeBase(), input.FrameRate()};
    clip::SoundSettings sound;
    if (input.Has(clip::kSound)) {
      sound.sample_rate = input.Decoder(clip::kSound).sample_rate;
      sound.layout = input.Decoder(clip::kSound).ch_layout;
    }
    if (!output_.OpenEncoders(picture, sound, problem)) return false;
    if (output_.HasSound()) {
      clip::SoundFormat format{sound.sample_rate, input.Decoder(clip::kSound).sample_fmt, sound.layout};
      if (!composer_.BuildSound(format, output_.SoundSampleFormat(), output_.SoundFrameSize(), total_ms_, problem))
        return false;
    }
    const std::string video_part = parts_.Create(video_path_, problem);
    return !video_part.empty() && output_.Start(video_part, VideoTags(), problem);
  }

  bool OpenPiece(PieceInput& p, std::size_t index, std::string* problem) {
    p.name = p.piece.recording_name.empty() ? FileNameOf(p.piece.input_path) : p.piece.recording_name;
    if (!p.input.Open(p.piece.input_path, problem)) return false;
    const std::int64_t length_ms = p.input.LengthMs();
    p.from_ms = p.piece.from_ms;
    p.to_ms = p.piece.to_ms == kClipToEnd ? length_ms : p.piece.to_ms;
    if (*problem = SpanProblem(p.from_ms, p.to_ms, length_ms); !problem->empty()) {
      if (index > 0) *problem = p.name + ": " + *problem;
      return false;
    }
    if (index > 0) {
      // The filters are set up for the first recording's pictures.
      const clip::ClipInput& first = pieces_.front()->input;
      const AVCodecContext& a = first.Decoder(clip::kFront);
      const AVCodecContext& b = p.input.Decoder(clip::kFront);
      const bool same_rear = !first.Has(clip::kRear) || !p.input.Has(clip::kRear) ||
                             (first.Decoder(clip::kRear).width == p.input.Decoder(clip::kRear).width &&
                              first.Decoder(clip::kRear).height == p.input.Decoder(clip::kRear).height);
      const bool same_sound = !first.Has(clip::kSound) || !p.input.Has(clip::kSound) ||
                              (first.Decoder(clip::kSound).sample_rate == p.input.Decoder(clip::kSound).sample_rate &&
                               first.Decoder(clip::kSound).sample_fmt == p.input.Decoder(clip::kSound).sample_fmt &&
                               first.Decoder(clip::kSound).ch_layout.nb_channels ==
                                   p.input.Decoder(clip::kSound).ch_layout.nb_channels);
      if (a.width != b.width || a.height != b.height || a.pix_fmt != b.pix_fmt || !same_rear || !same_sound) {
        *problem = "The recordings of the clip have pictures or sound of different kinds (" + pieces_.front()->name + " and " +
                   p.name + "): they cannot be joined in one clip.";
        return false;
      }
    }
    p.track = LoadTelemetry(p.piece.input_path);
    // The samples are spread over the length the telemetry reader measured, as in the viewer's display.
    const std::int64_t samples_length_ms = p.track.duration_ms > 0 ? p.track.duration_ms : length_ms;
    p.bar.emplace(p.track, RecordingStartOf(p.name), samples_length_ms, request_.speed_unit);
    p.timing = TrackTiming{RecordingTimes(p.name, request_.zone), samples_length_ms, p.track.gps.size()};
    p.span = SampleSpanForTimeRange(p.track, p.from_ms, p.to_ms);
    return true;
  }

  // The first recording's front picture must hold the part asked for.
  bool PrepareFront(const PieceInput& first, std::string* problem) {
    if (!request_.front_crop) return true;
    const AVCodecContext& front = first.input.Decoder(clip::kFront);
    *problem = CropProblem(*request_.front_crop, front.width, front.height);
    return problem->empty();
  }

  // When and where the clip begins, as phones tag their videos: creation_time in UTC (left out when the camera's
  // offset is not known: a guessed UTC would mislead), the first sample's position in ISO 6709, and a comment with
  // the camera's own clock.
  std::vector<std::pair<std::string, std::string>> VideoTags() const {
    const PieceInput& first = *pieces_.front();
    std::vector<std::pair<std::string, std::string>> tags;
    const MomentTimes start = first.timing.times.At(first.from_ms);
    if (!start.utc.empty()) tags.emplace_back("creation_time", start.utc);
    for (const auto& piece : pieces_) {
      if (std::optional<std::string> location = FirstLocation(*piece)) {
        tags.emplace_back("location", *location);
        break;
      }
    }
    std::string comment = "Cut from " + SafeUtf8(first.name);
    for (std::size_t k = 1; k < pieces_.size(); ++k)
      comment += (k + 1 == pieces_.size() ? " and " : ", ") + SafeUtf8(pieces_[k]->name);
    if (!start.camera.empty()) comment += "; starts at " + start.camera + " camera time";
    if (request_.front_crop) {
      const AVCodecContext& front = first.input.Decoder(clip::kFront);
      comment += "; front picture: the part " + ClipCropText(*request_.front_crop) + " of " +
                 std::to_string(front.width) + "x" + std::to_string(front.height) + ", enlarged " +
                 std::to_string(front_change_.enlargement) + "x";
    }
    comment += "; camera clock's offset from UTC: " + ZoneDescription(request_.zone);
    tags.emplace_back("comment", comment);
    return tags;
  }

  static std::optional<std::string> FirstLocation(const PieceInput& p) {
    if (p.span.first >= p.span.end || p.span.first >= p.track.gps.size()) return std::nullopt;
    const GpsRecord& gps = p.track.gps[p.span.first];
    const double latitude = NmeaToDegrees(SignedLatitudeNmea(gps));
    const double longitude = NmeaToDegrees(SignedLongitudeNmea(gps));
    if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180) return std::nullopt;
    return Iso6709Text(latitude, longitude);
  }

  static clip::PictureFormat PictureFormatOf(const clip::ClipInput& input, Channel channel) {
    const AVCodecContext& d = input.Decoder(channel);
    return clip::PictureFormat{d.width, d.height, d.pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : d.pix_fmt,
                               input.TimeBase(channel), d.sample_aspect_ratio};
  }

  bool Compose(std::string* problem) {
    for (std::size_t k = 0; k < pieces_.size(); ++k)
      if (!ComposePiece(*pieces_[k], k, problem)) return false;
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

  // Decodes one recording from just before its part to the part's end and composes and encodes every frame inside
  // it, each placed after everything of the recordings before.
  bool ComposePiece(PieceInput& p, std::size_t index, std::string* problem) {
    piece_ = &p;
    for (bool& done : done_) done = false;
    last_front_ms_ = last_rear_ms_ = p.from_ms;
    // The front picture of the recordings before ends one frame after their last: this one's first frame goes
    // there, and its rear picture and sound with it.
    if (index > 0) base_ = next_front_;
    if (!rear_ended_ && HasRearPicture() && !p.input.Has(clip::kRear) && !EndRearForGood(problem)) return false;
    p.input.SeekBefore(p.from_ms);
    const auto sink = [&](Channel channel, AVFrame* frame, std::int64_t since_start) {
      return TakeFrame(channel, frame, since_start, problem);
    };
    for (;;) {
      if (cancel_) return false;
      const clip::ClipInput::Step step = p.input.DecodeNext(sink, problem);
      if (step == clip::ClipInput::Step::kFailed) return false;
      if (rear_stalled_ && !EndStalledRear(sink, problem)) return false;
      if (!WriteComposed(problem)) return false;
      if (step == clip::ClipInput::Step::kEnd || SpanRead()) break;
    }
    return true;
  }

  bool HasRearPicture() const { return geometry_.has_rear; }

  bool EndRearForGood(std::string* problem) {
    rear_ended_ = true;
    if (composer_.EndRear()) return true;
    *problem = "The clip could not be composed.";
    return false;
  }

  // A rear stream that stopped: the frames its decoder still holds are composed first (a decoder working on many
  // frames at once holds a fraction of a second of them), then the front goes on alone.
  bool EndStalledRear(const clip::ClipInput::FrameSink& sink, std::string* problem) {
    rear_stalled_ = false;
    if (!piece_->input.DrainChannel(clip::kRear, sink, problem)) return false;
    return EndRearForGood(problem);
  }

  bool SpanRead() const {
    const clip::ClipInput& input = piece_->input;
    return done_[clip::kFront] && (done_[clip::kRear] || rear_ended_ || !input.Has(clip::kRear)) &&
           (done_[clip::kSound] || !composer_.HasSound());
  }

  // The clip's time, in `base`, of a moment `since_start` (in `base`) of the current recording.
  std::int64_t ClipTime(std::int64_t since_start, AVRational base) const {
    return av_rescale_q(base_, kClipBase, base) + since_start - av_rescale_q(piece_->from_ms, kMilliseconds, base);
  }

  bool TakeFrame(Channel channel, AVFrame* frame, std::int64_t since_start, std::string* problem) {
    const clip::ClipInput& input = piece_->input;
    const AVRational base = input.TimeBase(channel);
    const std::int64_t from = av_rescale_q(piece_->from_ms, kMilliseconds, base);
    const std::int64_t to = av_rescale_q(piece_->to_ms, kMilliseconds, base);
    if (since_start >= to) {
      done_[channel] = true;
      return true;
    }
    bool pushed = true;
    if (channel == clip::kSound) {
      pushed = TakeSound(frame, since_start, base);
    } else if (since_start >= from) {
      const std::int64_t elapsed_ms = av_rescale_q_rnd(since_start, base, kMilliseconds, AV_ROUND_DOWN);
      // The filters were set up with the first recording's time bases.
      const AVRational clip_base = pieces_.front()->input.TimeBase(channel);
      frame->pts = av_rescale_q(ClipTime(since_start, base), base, clip_base);
      if (channel == clip::kFront) {
        last_front_ms_ = elapsed_ms;
        next_front_ = std::max(next_front_, av_rescale_q(ClipTime(since_start, base), base, kClipBase) +
                                                av_rescale_q(1, frame_interval_, kClipBase));
        pushed = composer_.PushFront(frame, piece_->bar->TextsAt(elapsed_ms));
        if (!rear_ended_ && input.Has(clip::kRear) && elapsed_ms - last_rear_ms_ > kLongestRearGapMs)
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

  // The part of a sound frame inside the recording's part, placed right after the sound before it: a join gets
  // neither a gap (silence fills it) nor sound twice.
  bool TakeSound(AVFrame* frame, std::int64_t since_start, AVRational base) {
    if (!composer_.HasSound() || frame->sample_rate <= 0 || frame->nb_samples <= 0) return true;
    const AVRational samples{1, frame->sample_rate};
    const std::int64_t start = av_rescale_q(since_start, base, samples);
    const std::int64_t from = av_rescale_q(piece_->from_ms, kMilliseconds, samples);
    const std::int64_t to = av_rescale_q(piece_->to_ms, kMilliseconds, samples);
    std::int64_t first = std::max<std::int64_t>(0, from - start);
    const std::int64_t end = std::min<std::int64_t>(frame->nb_samples, to - start);
    // Where the kept samples go in the clip, and where the clip's sound stands.
    std::int64_t at = av_rescale_q(base_, kClipBase, samples) + start + first - from;
    if (at < next_sample_) {
      first += next_sample_ - at;
      at = next_sample_;
    }
    if (first >= end) return true;
    if (at > next_sample_) {
      clip::FrameHandle silence = Silence(*frame, static_cast<int>(at - next_sample_));
      if (!silence) return false;
      silence->pts = next_sample_;
      if (!composer_.PushSound(silence.get())) return false;
    }
    clip::FrameHandle kept = SamplesOf(*frame, static_cast<int>(first), static_cast<int>(end - first));
    if (!kept) return false;
    kept->pts = at;
    next_sample_ = at + (end - first);
    return composer_.PushSound(kept.get());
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
      progress_.Update(done_ms / static_cast<double>(total_ms_));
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

  // The span's telemetry beside the video, in the forms of tarvix-telemetry: the samples the bar shows, recording
  // after recording.
  bool WriteTrack(std::string* problem) {
    if (cancel_) return false;
    const std::string name = FileNameOf(WithExtension(video_path_, ""));
    return WriteTrackFile(WithExtension(video_path_, ".gpx"),
                          [&](std::FILE* out) {
                            TelemetryGpxWriter gpx(out, name, &pieces_.front()->timing);
                            ForEachSample([&](const PieceInput& p, std::size_t i) {
                              gpx.SetTiming(&p.timing);
                              gpx.WriteSample(i, p.track.gps[i]);
                            });
                            gpx.Finish();
                          },
                          problem) &&
           WriteTrackFile(WithExtension(video_path_, ".csv"),
                          [&](std::FILE* out) {
                            TelemetryCsvWriter csv(out, &pieces_.front()->timing);
                            ForEachSample([&](const PieceInput& p, std::size_t i) {
                              csv.SetTiming(&p.timing);
                              csv.WriteSample(i, p.track.gps[i], p.track.gsensor[i]);
                            });
                            csv.Finish();
                          },
                          problem);
  }

  void ForEachSample(const std::function<void(const PieceInput&, std::size_t)>& take) const {
    for (const auto& piece : pieces_) {
      const PieceInput& p = *piece;
      const std::size_t end = std::min({p.span.end, p.track.gps.size(), p.track.gsensor.size()});
      for (std::size_t i = p.span.first; i < end; ++i) take(p, i);
    }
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

  // The clip's own time base for the joins' arithmetic: fine enough for any stream's time stamps.
  static constexpr AVRational kClipBase{1, 90000};

  const ClipRequest& request_;
  ProgressReport progress_;
  const std::atomic<bool>& cancel_;
  const std::function<void(const std::string&)>& named_;
  std::vector<std::unique_ptr<PieceInput>> pieces_;
  PieceInput* piece_ = nullptr;  // the recording being composed
  clip::PictureChange front_change_;
  clip::PictureChange rear_change_;
  clip::ClipComposer composer_;
  clip::ClipOutput output_;
  PartFiles parts_;
  ClipGeometry geometry_;
  std::string video_path_;
  std::vector<std::string> files_;  // the track files written beside the video
  std::int64_t total_ms_ = 0;       // the clip's length: the parts of every recording
  AVRational frame_interval_{1, 25};
  std::int64_t base_ = 0;           // where the current recording's part begins in the clip, in kClipBase
  std::int64_t next_front_ = 0;     // the end of the last front frame given, in kClipBase
  std::int64_t next_sample_ = 0;    // the clip's sound so far, in samples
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

std::string FrontCropProblem(const ClipRequest& request) {
  if (!request.front_crop) return {};
  clip::ClipInput input;
  std::string ignored;
  if (!input.Open(request.input_path, &ignored)) return {};
  const AVCodecContext& front = input.Decoder(clip::kFront);
  return CropProblem(*request.front_crop, front.width, front.height);
}

ClipExportJob::ClipExportJob(ClipRequest request, ClipProgressCallback progress, DoneCallback done)
    : ExportJob([request = std::move(request)](const ClipProgressCallback& report,
                                               const std::atomic<bool>& cancel) {
        return ExportClip(request, report, cancel);
      },
                std::move(progress), std::move(done)) {}

}  // namespace tarvix
