// The data folder's flushes: never two at once, and nothing asked for left unflushed.
#include "engine/platform/coalesced_flush.h"

#include <gtest/gtest.h>

TEST(CoalescedFlush, NothingIsFlushedBeforeItIsEnabled) {
  // The stored copy has not been read in yet: flushing now would replace it with nothing.
  int started = 0;
  eng::CoalescedFlush flush([&] { ++started; });
  flush.Request();
  flush.Request();
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(flush.pending());
  flush.Enable();
  EXPECT_EQ(started, 0);
  flush.Request();
  EXPECT_EQ(started, 1);
}

TEST(CoalescedFlush, RequestsDuringAFlushBecomeOneMoreFlush) {
  int started = 0;
  eng::CoalescedFlush flush([&] { ++started; });
  flush.Enable();
  flush.Request();
  EXPECT_EQ(started, 1);
  // Three writes while the first flush runs: one flush after it covers them all.
  flush.Request();
  flush.Request();
  flush.Request();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(flush.pending());
  flush.Finished();
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(flush.running());
  EXPECT_FALSE(flush.pending());
  flush.Finished();
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(flush.running());
  // Idle again: the next request starts at once; a stray finish changes nothing.
  flush.Finished();
  flush.Request();
  EXPECT_EQ(started, 3);
}

TEST(CoalescedFlush, AFlushThatFinishesAtOnceLetsTheNextStart) {
  // A flush with nothing to copy may call back before Request returns.
  int started = 0;
  eng::CoalescedFlush* self = nullptr;
  eng::CoalescedFlush flush([&] {
    ++started;
    self->Finished();
  });
  self = &flush;
  flush.Enable();
  flush.Request();
  flush.Request();
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(flush.running());
  EXPECT_FALSE(flush.pending());
}
