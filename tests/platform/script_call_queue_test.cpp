// Script calls on their way into a page that may not be ready: order, one in flight, latest call per function.
#include <gtest/gtest.h>

#include "platform/script_call_queue.h"

namespace tarvix::test {
namespace {

using Args = std::vector<std::string>;

TEST(ScriptCallQueue, SendsOneCallAtATimeInOrderKeepingOnlyTheLatestWaitingCallOfEachFunction) {
  ScriptCallQueue queue;
  queue.Add({"resizeWindow", {"255", "305"}});
  queue.Add({"move_pos", {"1.000000", "2.000000"}});
  queue.Add({"resizeWindow", {"100", "200"}});  // replaces the waiting resize in its place
  queue.Add({"move_pos", {"3.000000", "4.000000"}});
  EXPECT_EQ(queue.WaitingCount(), 2u);

  auto first = queue.TakeNext();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->function, "resizeWindow");
  EXPECT_EQ(first->arguments, (Args{"100", "200"}));
  EXPECT_TRUE(queue.InFlight());
  EXPECT_FALSE(queue.TakeNext()) << "a second call while one is in flight";

  queue.Done();
  auto second = queue.TakeNext();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->function, "move_pos");
  EXPECT_EQ(second->arguments, (Args{"3.000000", "4.000000"}));
  queue.Done();
  EXPECT_FALSE(queue.TakeNext());
  EXPECT_FALSE(queue.InFlight());
}

TEST(ScriptCallQueue, ACallThePageWasNotReadyForWaitsAgainUnlessANewerOneOfTheSameFunctionCame) {
  ScriptCallQueue queue;
  queue.Add({"move_pos", {"1", "1"}});
  queue.Add({"resizeWindow", {"5", "5"}});
  ASSERT_TRUE(queue.TakeNext());
  queue.NotReady();  // back at the front, before the resize
  auto again = queue.TakeNext();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->function, "move_pos");
  EXPECT_EQ(again->arguments, (Args{"1", "1"}));

  queue.Add({"move_pos", {"2", "2"}});  // arrives while the older one is in flight
  queue.NotReady();                     // the older one must not come back after the newer one
  auto next = queue.TakeNext();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->function, "resizeWindow");
  queue.Done();
  auto newest = queue.TakeNext();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->arguments, (Args{"2", "2"}));
}

TEST(ReadyGuardedScriptCall, CallsOnlyAFinishedPageThatDefinesTheFunctionWithQuotedArguments) {
  EXPECT_EQ(ReadyGuardedScriptCall({"move_pos", {"37.343898", "x\"); evil(\""}}),
            "(function () { if (document.readyState !== \"complete\" || typeof move_pos !== \"function\") return "
            "false; move_pos(\"37.343898\", \"x\\\"); evil(\\\"\"); return true; })()");
  // Marked: only the page with that mark is ready.
  EXPECT_EQ(ReadyGuardedScriptCall({"resizeWindow", {"1", "2"}}, 7u),
            "(function () { if (document.readyState !== \"complete\" || window.__tarvixPage !== 7 || typeof "
            "resizeWindow !== \"function\") return false; resizeWindow(\"1\", \"2\"); return true; })()");
  EXPECT_EQ(PageMarkScript(7), "window.__tarvixPage = 7;");
  for (const char* bad : {"", "a b", "alert(1);x", "1x", "window.move_pos"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ReadyGuardedScriptCall({bad, {}}), "");
  }
}

}  // namespace
}  // namespace tarvix::test
