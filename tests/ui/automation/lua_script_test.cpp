// A script's thread and its channel alone, without the window: the test plays the main thread
// (a loop that runs the calls the channel posts) and feeds the received bytes. A stop ends a
// script in every kind of wait and loop; the script's calls run on the main thread, in order;
// expect sees bytes that came in pieces and ends at a close; errors name their file and line.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/automation/lua_script.h"
#include "ui/automation/script_channel.h"

namespace {

using namespace std::chrono_literals;

// The main thread: runs what is posted to it, in order.
class MainLoop {
 public:
  // The thread starts running within this initializer, so thread_ must stay the last member: Run
  // uses all the others at once.
  MainLoop() : thread_([this] { Run(); }) {}
  ~MainLoop() {
    {
      // Set under the lock so that the change cannot fall between Run's look at done_ and its
      // going to sleep, where the notification would be lost.
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void Post(std::function<void()> call) {
    {
      const std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    changed_.notify_all();
  }
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return done_ || !calls_.empty(); });
      // Reached with an empty queue only when done_ is set. Calls posted before the end are
      // therefore still run before the destructor's join returns.
      if (calls_.empty()) return;
      std::function<void()> call = std::move(calls_.front());
      calls_.pop_front();
      // The call runs unlocked, so it may itself Post to this loop, and the script's thread can go
      // on posting meanwhile.
      lock.unlock();
      call();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> calls_;
  bool done_ = false;
  std::thread thread_;
};

// A script running on its own thread, its output gathered on the main thread.
class RunningScript {
 public:
  explicit RunningScript(std::string source, bool portOpen = true) {
    calls_.Send = [this](const std::string& bytes) {
      const std::lock_guard lock(mutex_);
      // Once a call has come on another thread this stays false, whatever the later calls do.
      onMain_ = onMain_ && std::this_thread::get_id() == main_.Id();
      sent_ += bytes;
      return std::string();
    };
    channel_ = std::make_shared<ui::ScriptChannel>(
        [this](std::function<void()> call) { main_.Post(std::move(call)); },
        [this] {
          for (ui::ScriptChannel::OutputLine& line : channel_->TakeOutput()) {
            const std::lock_guard lock(mutex_);
            output_.push_back(std::move(line.text));
          }
          changed_.notify_all();
        },
        portOpen);
    // The script starts last, when the channel and the calls it uses are set. With launch::async
    // it gets its own thread at once; a deferred start would run it only inside wait or get.
    ended_ = std::async(std::launch::async, [this, source = std::move(source)] {
      return ui::RunLuaScript("test.lua", source, *channel_, calls_);
    });
  }
  ~RunningScript() {
    // The stop comes before the wait, since a script may be in an endless loop when a test returns
    // early. After Outcome the future is no longer valid and there is nothing to wait for.
    channel_->RequestStop();
    if (ended_.valid()) ended_.wait();
  }

  ui::ScriptChannel& Channel() { return *channel_; }
  // Waits for the script to print Line.
  bool Printed(const std::string& line, std::chrono::milliseconds within = 10s) {
    std::unique_lock lock(mutex_);
    // Looks through all output so far, so a line printed before this call counts too. With a time
    // of 0 it looks once and does not wait, which is how tests check that a line is absent.
    return changed_.wait_for(lock, within, [&] {
      for (const std::string& printed : output_)
        if (printed == line) return true;
      return false;
    });
  }
  // Can be called once for a script, as get() empties the future. After a time-out the failure is
  // recorded and a stop requested, but get() still blocks until the script has ended.
  ui::ScriptOutcome Outcome(std::chrono::milliseconds within = 10s) {
    if (ended_.wait_for(within) != std::future_status::ready) {
      ADD_FAILURE() << "the script did not end";
      channel_->RequestStop();
    }
    return ended_.get();
  }
  std::string Sent() {
    const std::lock_guard lock(mutex_);
    return sent_;
  }
  bool SentOnMain() {
    const std::lock_guard lock(mutex_);
    return onMain_;
  }

 private:
  ui::ScriptCalls calls_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> output_;
  std::string sent_;
  bool onMain_ = true;
  // Stands before main_, so it is destroyed after it: calls still queued when the loop ends can
  // take output from the channel.
  std::shared_ptr<ui::ScriptChannel> channel_;
  MainLoop main_;                         // ends after the script, before what its calls use
  std::future<ui::ScriptOutcome> ended_;  // last: the script's thread, ended first
};

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores; wait is Lua source, put between two prints.
struct StopCase {
  const char* name;
  const char* wait;
};

class LuaScriptStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(LuaScriptStopTest, AStopEndsTheScriptWhereverItIs) {
  RunningScript script(std::string("print('ready')\n") + GetParam().wait + "\nprint('after')\n");
  ASSERT_TRUE(script.Printed("ready"));
  // "ready" is printed before the wait begins; the pause lets the script get into it, so that the
  // stop meets the wait and not the print.
  std::this_thread::sleep_for(50ms);
  const auto asked = std::chrono::steady_clock::now();
  script.Channel().RequestStop();
  const ui::ScriptOutcome outcome = script.Outcome();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - asked);
  // The time is printed for the reader and not checked; the limit is the 10 s that Outcome waits.
  std::printf("stopped %s in %lld us\n", GetParam().name, static_cast<long long>(took.count()));
  EXPECT_EQ(outcome.end, ui::ScriptEnd::Stopped) << outcome.error;
  EXPECT_FALSE(script.Printed("after", 0ms));
}

// The pcall cases would go on for ever if the stop were an ordinary error, which pcall catches.
// The coroutine has a Lua state of its own that the stop must reach. In string_work, sub(-100)
// keeps the last 100 characters, so the loop runs on without using up memory.
INSTANTIATE_TEST_SUITE_P(
    Waits, LuaScriptStopTest,
    testing::Values(
        StopCase{"expect", "expect('never', 1e9)"}, StopCase{"sleep", "sleep(1e9)"},
        StopCase{"busy_loop", "while true do end"},
        StopCase{"pcall_loop", "while true do pcall(function() while true do end end) end"},
        StopCase{"pcall_of_expect", "while true do pcall(expect, 'never', 1e9) end"},
        StopCase{"coroutine", "coroutine.wrap(function() while true do end end)()"},
        StopCase{"string_work", "local s = '' while true do s = (s .. 'x'):sub(-100) end"}),
    [](const testing::TestParamInfo<StopCase>& stop) { return std::string(stop.param.name); });

TEST(LuaScriptTest, CallsRunOnTheMainThreadInOrder) {
  RunningScript script(R"(
    for i = 1, 100 do assert(send(tostring(i) .. ",")) end
    print("sent")
  )");
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  // "1,2," and so on to "100,": a call lost, doubled or out of order changes the string.
  std::string expected;
  for (int i = 1; i <= 100; ++i)
    expected += std::to_string(i) + ",";
  EXPECT_EQ(script.Sent(), expected);
  EXPECT_TRUE(script.SentOnMain());
  EXPECT_TRUE(script.Printed("sent"));
}

TEST(LuaScriptTest, ExpectTakesBytesThatCameInPieces) {
  RunningScript script(R"(
    print("ready")
    local m, before = expect("login:", 5000)
    print(m .. "|" .. before)
  )");
  ASSERT_TRUE(script.Printed("ready"));
  // "login:" is spread over three pieces and follows "boot\r\n" in the first, so expect must join
  // them before it matches and give "boot\r\n" as what came before. The last space comes after the
  // match and belongs to neither value.
  for (const char* piece : {"boot\r\nlo", "g", "in:", " "}) {
    script.Channel().Received(piece, 1);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  EXPECT_TRUE(script.Printed("login:|boot\r\n"));
}

TEST(LuaScriptTest, AClosedPortEndsExpect) {
  // The first expect is waiting when the port closes, the second begins after the close. Either
  // one waiting on would keep the script from ending within Outcome's 10 s.
  RunningScript script(R"(
    print("ready")
    print(expect("never", 1e9))
    print(expect("never", 1e9))
  )");
  ASSERT_TRUE(script.Printed("ready"));
  std::this_thread::sleep_for(50ms);
  script.Channel().PortOpenChanged(false);
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  EXPECT_TRUE(script.Printed("nil\tport closed"));
}

TEST(LuaScriptTest, BytesOfAClosedPortAreStillFound) {
  // The sleep lets the bytes and the close both arrive before expect begins. It must search what
  // was received before it reports the closed port; the match "end" is printed first, then "the "
  // before it.
  RunningScript script(R"(
    print("ready")
    sleep(100)
    print(expect("end", 1e9))
  )");
  ASSERT_TRUE(script.Printed("ready"));
  script.Channel().Received("the end", 1);
  script.Channel().PortOpenChanged(false);
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  EXPECT_TRUE(script.Printed("end\tthe "));
}

TEST(LuaScriptTest, AnErrorNamesItsFileAndLine) {
  // The second line raises the error, and "test.lua" is the name RunningScript gives the source.
  RunningScript script("local a = 1\nerror('boom')\n");
  const ui::ScriptOutcome outcome = script.Outcome();
  EXPECT_EQ(outcome.end, ui::ScriptEnd::Failed);
  EXPECT_EQ(outcome.error, "test.lua:2: boom");
  EXPECT_NE(outcome.traceback.find("stack traceback:"), std::string::npos) << outcome.traceback;
}

TEST(LuaScriptTest, OsExitEndsTheScriptOnly) {
  // In standard Lua os.exit ends the whole process, which here would be the test program. The
  // script must end alone, and as Finished in spite of the code 1.
  RunningScript script("print('one') os.exit(1) print('two')");
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  EXPECT_TRUE(script.Printed("one"));
  EXPECT_FALSE(script.Printed("two", 0ms));
}

TEST(LuaScriptTest, SendHexSpellsBytesAndRefusesWildcards) {
  // Spaces between pairs are optional and either case is taken, so "7E 01ff" gives the three bytes
  // 7E 01 FF. The refused call must send nothing, not even its valid 7E.
  RunningScript script(R"(
    assert(send_hex("7E 01ff"))
    print(pcall(send_hex, "7E ??"))
  )");
  EXPECT_EQ(script.Outcome().end, ui::ScriptEnd::Finished);
  EXPECT_EQ(script.Sent(), std::string("\x7E\x01\xFF"));
  EXPECT_TRUE(script.Printed("false\tsend_hex: \"??\" is no byte to send"));
}

}  // namespace
