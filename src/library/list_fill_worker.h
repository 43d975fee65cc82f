#pragma once
// Fills the card's All and Normal lists on a thread of its own: walking and sorting a card of many thousand
// recordings takes a while, and the window must not wait for it. One fill at a time; a newer fill or a cancel
// drops what an older one finds.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "library/recording_list.h"

namespace tarvix {

class ListFillWorker {
 public:
  struct Result {
    RecordingList::CardFillRequest request;
    ListFill fill;
  };
  using FillFunction = std::function<ListFill(const RecordingList::CardFillRequest&)>;

  // `ready` is called on the worker's thread when a result waits to be taken; it must not block.
  explicit ListFillWorker(std::function<void()> ready, FillFunction fill = &RecordingList::MakeCardFill);
  // Waits for a fill in progress (its result is dropped).
  ~ListFillWorker();
  ListFillWorker(const ListFillWorker&) = delete;
  ListFillWorker& operator=(const ListFillWorker&) = delete;

  // Fills `request` next, dropping any earlier fill's result. Never waits.
  void Fill(RecordingList::CardFillRequest request);
  // Frees what a list held on the worker's thread. Never waits.
  void Dispose(RecordingList::Spent spent);
  // Drops the result of every fill asked for so far. Never waits.
  void Cancel();
  // The result of the latest fill, once, when it is ready.
  std::optional<Result> TakeResult();
  // Whether a fill was asked for and its result not yet taken.
  bool Busy() const;

 private:
  void Run();

  std::function<void()> ready_;
  FillFunction fill_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t latest_ = 0;  // the number of the latest fill asked for, or of the cancel after it
  std::optional<std::pair<std::uint64_t, RecordingList::CardFillRequest>> pending_;
  std::optional<std::pair<std::uint64_t, Result>> result_;
  std::vector<RecordingList::Spent> spent_;
  bool outstanding_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarvix
