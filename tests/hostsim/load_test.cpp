// The load record: function lookup, lacking names, caller version and the
// registrations, with the module's callbacks reached the way the host reaches them.
#include <cstring>
#include <string>
#include <vector>

#include "core/api_host.h"
#include "hostsim/fault_test.h"
#include "support/casos.h"
#include "support/host_fixture.h"

namespace {

class LoadTest : public HostTest {};

TEST_F(LoadTest, EveryHostFunctionIsThereByName) {
  // The record's own lookup loads with CarregarApiHost answering 0. After two names are lacked it
  // answers 2, so its result counts the host functions the lookup could not find.
  EXPECT_EQ(CarregarApiHost(host.Record()->GetFunc), 0);
  // Both an unknown name and a null name answer nullptr.
  EXPECT_EQ(hostsim::GetFunc("NoSuchFunction"), nullptr);
  EXPECT_EQ(hostsim::GetFunc(nullptr), nullptr);
  EXPECT_EQ(host.Record()->caller_version, 0x20E);
}

TEST_F(LoadTest, LackedNamesAnswerNull) {
  // A lacked name answers null from the lookup. It is counted by CarregarApiHost, while names not
  // lacked, such as GetPlayState, still resolve.
  host.Lack("GetOS");
  host.Lack("ValidatePtr");
  EXPECT_EQ(hostsim::GetFunc("GetOS"), nullptr);
  EXPECT_EQ(CarregarApiHost(&hostsim::GetFunc), 2);
  EXPECT_NE(hostsim::GetFunc("GetPlayState"), nullptr);
}

TEST_F(LoadTest, CallerVersionIsSettable) {
  host.SetCallerVersion(0x20D);
  EXPECT_EQ(host.Record()->caller_version, 0x20D);
}

int FakeApi(int x) { return x; }
// Set by FakeHook and FakeCommandHook whenever the host calls them; tests reset it to false before
// the call they check.
bool hookSaw = false;
// The command id the fake hooks claim and FakeToggle answers 1 for; each test sets it from its own
// command_id registration.
int hookCommand = 0;
// Six-argument hookcommand2 shape: it claims only hookCommand and answers false for any other
// command, letting the host go on with it.
bool FakeHook(KbdSectionInfo*, int command, int, int, int, HWND) {
  hookSaw = true;
  return command == hookCommand;
}
// Answers 1 for hookCommand and -1 for every other command; the tests expect both values to come
// back through ToggleActionState unchanged.
int FakeToggle(int command) { return command == hookCommand ? 1 : -1; }
// Two-argument hookcommand shape, claiming the same single id as FakeHook.
bool FakeCommandHook(int command, int) {
  hookSaw = true;
  return command == hookCommand;
}

TEST_F(LoadTest, RegistrationsAreRecordedInOrderWithTheirResults) {
  plugin_info* record = host.Record();
  // Only APIdef_Fake registrations are made to answer 0 here; API_Fake keeps the default answer of
  // 1.
  host.SetRegisterResult("APIdef_Fake", 0);
  // Fields are separated by embedded NULs and the literal adds one more at the end. The stored
  // text up to the last explicit NUL is 4+4+2+10 = 20 bytes, which is why the check below gives
  // the length.
  static const char kDefinition[] = "int\0int\0x\0Devolve x.\0";
  EXPECT_EQ(record->Register("API_Fake", reinterpret_cast<void*>(&FakeApi)), 1);
  EXPECT_EQ(record->Register("APIdef_Fake", const_cast<char*>(kDefinition)), 0);
  // command_id answers a number for the name. The same text registered again gets the same number
  // and a different text gets another.
  const int id = record->Register("command_id", const_cast<char*>("FAKE_ACTION"));
  EXPECT_EQ(record->Register("command_id", const_cast<char*>("FAKE_ACTION")), id)
      << "the same id text keeps its number";
  EXPECT_NE(record->Register("command_id", const_cast<char*>("OTHER_ACTION")), id);

  const auto& all = host.Registrations();
  // Five entries: every Register call is kept, the repeated command_id included, whatever it
  // answered.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].key, "API_Fake");
  EXPECT_EQ(all[0].value, reinterpret_cast<void*>(&FakeApi));
  // A plain C string would stop at the first NUL, so the expected text is built with an explicit
  // length of 20.
  EXPECT_EQ(all[1].text, std::string("int\0int\0x\0Devolve x.", 20));
  EXPECT_EQ(all[1].result, 0);
  // Registered gives the last entry under a key, here the third command_id, not the first two.
  EXPECT_EQ(host.Registered("command_id")->text, "OTHER_ACTION");
  EXPECT_EQ(host.CommandIdFor("FAKE_ACTION"), id);
  EXPECT_EQ(host.Registered("gaccel"), nullptr);
}

TEST_F(LoadTest, AHostOutOfActionsNumbersNoNewNameButStillLooksUpTheOldOnes) {
  plugin_info* record = host.Record();
  const int id = record->Register("command_id", const_cast<char*>("FAKE_ACTION"));
  ASSERT_NE(id, 0);
  // From here no new command_id name gets a number: a new one answers 0, while a name numbered
  // before still answers its old number.
  host.RunOutOfActions();
  EXPECT_EQ(record->Register("command_id", const_cast<char*>("OTHER_ACTION")), 0);
  EXPECT_EQ(host.CommandIdFor("OTHER_ACTION"), 0) << "a name answered 0 has no number";
  EXPECT_EQ(record->Register("command_id", const_cast<char*>("FAKE_ACTION")), id);
  // Command ids are lookups and hold nothing, so Held stays empty after them.
  EXPECT_TRUE(host.Held().empty());
}

TEST_F(LoadTest, CommandHookSeesActionsFirstAndToggleAnswersForTheModule) {
  plugin_info* record = host.Record();
  hookCommand = record->Register("command_id", const_cast<char*>("FAKE_ACTION"));
  record->Register("hookcommand2", reinterpret_cast<void*>(&FakeHook));
  record->Register("toggleaction", reinterpret_cast<void*>(&FakeToggle));
  int handled = 0;
  // Handlers the host runs when no hook claims the action: 40001 adds 1, the module's command
  // would add 100.
  host.OnCommand(40001, [&](hostsim::Host&) { ++handled; });
  host.OnCommand(hookCommand, [&](hostsim::Host&) { handled += 100; });

  // RunAction answers whether a hook claimed the action, and FakeHook claims hookCommand.
  EXPECT_TRUE(host.RunAction(hookCommand));
  hookSaw = false;
  // The hooks are asked even for an action the module never registered. hookSaw turns true though
  // FakeHook declines 40001 and its handler still runs.
  Main_OnCommand(40001, 0);
  EXPECT_TRUE(hookSaw);
  Main_OnCommand(hookCommand, 0);
  // handled ends at 1: 40001's handler ran, and the claimed hookCommand never reached its +100
  // handler.
  EXPECT_EQ(handled, 1) << "the hook ate its own action";

  EXPECT_EQ(host.ToggleActionState(hookCommand), 1);
  EXPECT_EQ(host.ToggleActionState(40001), -1);
  // GetToggleCommandState gives a state the host was told and 0 for an id nobody knows. For the
  // module's own command it takes toggleaction's answer.
  host.SetToggleState(1013, 1);
  EXPECT_EQ(GetToggleCommandState(1013), 1);
  EXPECT_EQ(GetToggleCommandState(1014), 0);
  EXPECT_EQ(GetToggleCommandState(hookCommand), 1);
}

// --- Which command hooks each way of running an action reaches ---------------

enum class Way { Key, MainOnCommand, CustomAction };

// Each hook appends its command, and hookcommand also its flag, so a case can compare the exact
// order and count of calls.
std::vector<std::string> hooksAsked;
// What the two hooks answer; each HookTest case sets them before the run.
bool claimByHook2 = false;
bool claimByHook = false;
bool AskedHook2(KbdSectionInfo*, int command, int, int, int, HWND) {
  hooksAsked.push_back("hookcommand2 " + std::to_string(command));
  return claimByHook2;
}
bool AskedHook(int command, int flag) {
  hooksAsked.push_back("hookcommand " + std::to_string(command) + " " + std::to_string(flag));
  return claimByHook;
}

// asked lists the hook calls expected in order; claimed is whether the run should end up taken by
// a hook.
struct HookCase {
  const char* name;
  Way way;
  bool claim2;  // what the "hookcommand2" hook answers
  bool claim;   // what the "hookcommand" hook answers
  std::vector<std::string> asked;
  bool claimed;
};
// Makes gtest print a case by its description rather than its bytes.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

// Given a handler only through OnCommand, never numbered through command_id.
constexpr int kHooked = 40050;
// Key runs ask hookcommand2, then hookcommand with flag 0. Main_OnCommand hands its own flag, 3
// here, to hookcommand. Custom action steps never ask hookcommand2, so claim2 true changes nothing
// there.
const HookCase kHookCases[] = {
    {"key: hookcommand2 claims, no hook after it is asked", Way::Key, true, true,
     {"hookcommand2 40050"}, true},
    {"key: hookcommand claims what hookcommand2 declined", Way::Key, false, true,
     {"hookcommand2 40050", "hookcommand 40050 0"}, true},
    {"key: neither claims", Way::Key, false, false,
     {"hookcommand2 40050", "hookcommand 40050 0"}, false},
    {"Main_OnCommand: hookcommand2 claims", Way::MainOnCommand, true, true,
     {"hookcommand2 40050"}, true},
    {"Main_OnCommand: hookcommand claims with the flag", Way::MainOnCommand, false, true,
     {"hookcommand2 40050", "hookcommand 40050 3"}, true},
    {"Main_OnCommand: neither claims, the action runs", Way::MainOnCommand, false, false,
     {"hookcommand2 40050", "hookcommand 40050 3"}, false},
    {"custom action: only hookcommand is asked", Way::CustomAction, true, true,
     {"hookcommand 40050 0"}, true},
    {"custom action: unclaimed, the step runs", Way::CustomAction, true, false,
     {"hookcommand 40050 0"}, false},
};

class HookTest : public HostTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookTest, EachWayReachesItsHooksInOrderAndAClaimStopsTheRest) {
  const HookCase& c = GetParam();
  // The globals outlive each case, so they are cleared and set afresh before the hooks are
  // registered.
  hooksAsked.clear();
  claimByHook2 = c.claim2;
  claimByHook = c.claim;
  plugin_info* record = host.Record();
  ASSERT_EQ(record->Register("hookcommand2", reinterpret_cast<void*>(&AskedHook2)), 1);
  ASSERT_EQ(record->Register("hookcommand", reinterpret_cast<void*>(&AskedHook)), 1);
  int ran = 0;
  host.OnCommand(kHooked, [&](hostsim::Host&) { ++ran; });

  bool claimed = false;
  switch (c.way) {
    case Way::Key:
      claimed = host.RunAction(kHooked);
      // RunAction only asks the hooks, so the handler stays unrun even when neither claims.
      EXPECT_EQ(ran, 0) << "only the hooks are asked";
      break;
    case Way::MainOnCommand:
      // Main_OnCommand returns nothing, so a claim is read from the handler not having run.
      Main_OnCommand(kHooked, 3);
      claimed = ran == 0;
      break;
    case Way::CustomAction: {
      // One bool per step, true when a hook claimed it; an unclaimed step runs its handler once.
      const std::vector<bool> steps = host.RunCustomAction({kHooked});
      ASSERT_EQ(steps.size(), 1u);
      claimed = steps[0];
      EXPECT_EQ(ran, claimed ? 0 : 1);
      break;
    }
  }
  EXPECT_EQ(claimed, c.claimed);
  EXPECT_EQ(hooksAsked, c.asked);
}

// PeloNome is passed as gtest's name generator for the instantiated cases.
INSTANTIATE_TEST_SUITE_P(Ways, HookTest, ::testing::ValuesIn(kHookCases), PeloNome());

TEST_F(LoadTest, ACustomActionRunsItsStepsInOrder) {
  plugin_info* record = host.Record();
  hookCommand = record->Register("command_id", const_cast<char*>("FAKE_ACTION"));
  record->Register("hookcommand", reinterpret_cast<void*>(&FakeCommandHook));
  std::vector<int> ran;
  // id is captured by value so each lambda keeps its own id rather than the loop's last.
  for (int id : {40001, 40002, hookCommand}) {
    host.OnCommand(id, [&ran, id](hostsim::Host&) { ran.push_back(id); });
  }
  // Steps run in the order given, repeats included. FakeCommandHook claims both hookCommand steps,
  // so they answer true and their handler never runs.
  EXPECT_EQ(host.RunCustomAction({40002, hookCommand, 40001, hookCommand}),
            (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(ran, (std::vector<int>{40002, 40001})) << "a claimed step does not run";
  EXPECT_TRUE(host.CommandIds().empty()) << "the steps are the user's, not the module's calls";
}

// --- Keyboard: "accelerator" records ------------------------------------------

HWND const kMine = reinterpret_cast<HWND>(0x10);
// Answer claims keys only for kMine, so kOther must come back Unclaimed in every case.
HWND const kOther = reinterpret_cast<HWND>(0x20);
constexpr UINT kKeyDown = 0x0100;  // WM_KEYDOWN
constexpr WPARAM kSpace = 0x20, kEscape = 0x1B;

// answer is what Answer returns for kMine; asked counts calls to both callbacks, showing every
// registered record was tried.
int answer = 0;
int asked = 0;
int Answer(MSG* msg, accelerator_register*) {
  ++asked;
  return msg->hwnd == kMine ? answer : 0;
}
// Always declines, so the key goes on to the next record.
int NotMine(MSG*, accelerator_register*) {
  ++asked;
  return 0;
}

struct KeyCase {
  const char* name;
  int answer;
  WPARAM key;
  hostsim::KeyRoute route;
};

// The value Answer gives picks the route: 0 unclaimed, 1 eaten, -1 the window, -666 the main
// shortcuts. Escape is the exception and is still sent to the window under -666.
const KeyCase kKeyCases[] = {
    {"not our window", 0, kSpace, hostsim::KeyRoute::Unclaimed},
    {"eaten", 1, kSpace, hostsim::KeyRoute::Eaten},
    {"passed on to the window", -1, kSpace, hostsim::KeyRoute::Window},
    {"to the main window's shortcuts", -666, kSpace, hostsim::KeyRoute::MainShortcuts},
    {"ESC is not handed to the main window", -666, kEscape, hostsim::KeyRoute::Window},
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public HostTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, TheFirstRecordThatClaimsTheKeyDecidesWhereItGoes) {
  const KeyCase& c = GetParam();
  // static so their addresses stay valid while the host holds them. The second field must be true,
  // since ARecordThatIsNotLocalIsRefused shows a false one refused.
  static accelerator_register first = {&NotMine, true, nullptr};
  static accelerator_register second = {&Answer, true, nullptr};
  answer = c.answer;
  asked = 0;
  ASSERT_EQ(host.Record()->Register("accelerator", &first), 1);
  ASSERT_EQ(host.Record()->Register("accelerator", &second), 1);
  EXPECT_EQ(host.RouteKey(kMine, kKeyDown, c.key), c.route);
  // Two calls even when Answer claims, because NotMine was registered first and is asked before
  // it.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(host.RouteKey(kOther, kKeyDown, c.key), hostsim::KeyRoute::Unclaimed);
}

INSTANTIATE_TEST_SUITE_P(Answers, KeyTest, ::testing::ValuesIn(kKeyCases), PeloNome());

TEST_F(LoadTest, AWithdrawnRecordIsNoLongerAsked) {
  static accelerator_register record = {&Answer, true, nullptr};
  answer = -666;
  host.Record()->Register("accelerator", &record);
  EXPECT_EQ(host.AcceleratorCount(), 1);
  // The "-" key with the same pointer withdraws the record, so the count drops to 0 and RouteKey
  // asks no callback at all.
  host.Record()->Register("-accelerator", &record);
  EXPECT_EQ(host.AcceleratorCount(), 0);
  asked = 0;
  EXPECT_EQ(host.RouteKey(kMine, kKeyDown, kSpace), hostsim::KeyRoute::Unclaimed);
  EXPECT_EQ(asked, 0);
}

// --- What the host holds: withdrawal, load and quit ---------------------------

std::vector<std::string> HeldKeys(const hostsim::Host& host) {
  std::vector<std::string> keys;
  for (const auto& r : host.Held()) keys.push_back(r.key);
  return keys;
}

TEST_F(LoadTest, OnlyTheSameNameAndPointerWithdrawARegistration) {
  plugin_info* record = host.Record();
  static const char kDefinition[] = "int\0int\0x\0Devolve x.\0";
  hookCommand = record->Register("command_id", const_cast<char*>("FAKE_ACTION"));
  record->Register("API_Fake", reinterpret_cast<void*>(&FakeApi));
  record->Register("APIdef_Fake", const_cast<char*>(kDefinition));
  record->Register("APIvararg_Fake", reinterpret_cast<void*>(&FakeApi));
  record->Register("hookcommand2", reinterpret_cast<void*>(&FakeHook));
  record->Register("hookcommand", reinterpret_cast<void*>(&FakeCommandHook));
  record->Register("toggleaction", reinterpret_cast<void*>(&FakeToggle));
  // gaccel is made to answer 0, and a refused registration must not appear in Held.
  host.SetRegisterResult("gaccel", 0);
  static accel_register refused = {{0x01, 0x41, 0}, "Fake"};
  record->Register("gaccel", &refused);
  // command_id is missing as a lookup and gaccel as refused; every other registration is held in
  // order.
  EXPECT_EQ(HeldKeys(host),
            (std::vector<std::string>{"API_Fake", "APIdef_Fake", "APIvararg_Fake", "hookcommand2",
                                      "hookcommand", "toggleaction"}))
      << "a lookup and a refused registration hold nothing";
  // One script function, from API_Fake together with its APIvararg_Fake entry.
  ASSERT_EQ(host.ScriptFunctions().size(), 1u);

  // Another pointer under the name, or the name without its prefix, takes nothing away.
  record->Register("-hookcommand2", reinterpret_cast<void*>(&FakeToggle));
  // A mismatched pointer under hookcommand and hookcommand2, and "-toggle" for toggleaction,
  // withdraw nothing, as the three checks after show.
  record->Register("-hookcommand", reinterpret_cast<void*>(&FakeHook));
  record->Register("-toggle", reinterpret_cast<void*>(&FakeToggle));
  EXPECT_TRUE(host.RunAction(hookCommand));
  EXPECT_EQ(host.RunCustomAction({hookCommand}), std::vector<bool>{true});
  EXPECT_EQ(host.ToggleActionState(hookCommand), 1);

  // Now each name is paired with the pointer it was registered with, so each withdrawal takes
  // effect.
  record->Register("-hookcommand2", reinterpret_cast<void*>(&FakeHook));
  record->Register("-hookcommand", reinterpret_cast<void*>(&FakeCommandHook));
  record->Register("-toggleaction", reinterpret_cast<void*>(&FakeToggle));
  record->Register("-APIvararg_Fake", reinterpret_cast<void*>(&FakeApi));
  hookSaw = false;
  EXPECT_FALSE(host.RunAction(hookCommand));
  EXPECT_EQ(host.RunCustomAction({hookCommand}), std::vector<bool>{false});
  Main_OnCommand(hookCommand, 0);
  EXPECT_FALSE(hookSaw) << "a withdrawn hook is not called";
  // With toggleaction withdrawn the host answers -1 for the command.
  EXPECT_EQ(host.ToggleActionState(hookCommand), -1);
  EXPECT_TRUE(host.ScriptFunctions().empty())
      << "a function without its vararg is out of scripts' reach";
  // API_Fake and APIdef_Fake are never withdrawn here, so they stay held.
  EXPECT_EQ(HeldKeys(host), (std::vector<std::string>{"API_Fake", "APIdef_Fake"}));
  EXPECT_EQ(host.Registrations().back().key, "-APIvararg_Fake") << "withdrawals are recorded too";
}

// A stand-in module: it registers what it is told to, and at unload withdraws
// what it is told to; every step is written down with what it saw.
struct FakeModule {
  // Each step appended as it happens: "load", then "atexit" and "unload" with the main window's
  // state.
  static inline std::vector<std::string> events;
  static inline std::vector<const char*> keep;  // registered and never withdrawn
  // What Entry answers on load; a 0 makes the host's Load answer 0, the refused load.
  static inline int answer = 1;
  // Kept at load because the unload call gets a null record and must withdraw through this one.
  static inline plugin_info* record = nullptr;
  // Set only by the quit test on Windows; elsewhere it stays null and Window gives an empty
  // string.
  static inline HWND main = nullptr;

  static std::string Window() {
#ifdef _WIN32
    return IsWindow(main) ? kAlive : kGone;
#else
    return "";  // natively the main window is only a tag
#endif
  }
  static inline const std::string kAlive = " (main window alive)";
  static inline const std::string kGone = " (main window gone)";
  static void AtExit() { events.push_back("atexit" + Window()); }
  // One entry serves both calls: a record means load, null means unload. Load registers atexit and
  // each keep key; unload withdraws only atexit, so keep keys are left behind.
  static int Entry(HINSTANCE, plugin_info* rec) {
    if (rec) {
      record = rec;
      rec->Register("atexit", reinterpret_cast<void*>(&AtExit));
      for (const char* key : keep) rec->Register(key, reinterpret_cast<void*>(&FakeApi));
      events.push_back("load");
      return answer;
    }
    record->Register("-atexit", reinterpret_cast<void*>(&AtExit));
    events.push_back("unload" + Window());
    return 0;
  }
  static void Reset() {
    events.clear();
    keep.clear();
    answer = 1;
    main = nullptr;
  }
};

class LoadFaultTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    // FakeModule's state is static and outlives each test, so it is reset before every one.
    FakeModule::Reset();
  }
};

// The host's quit: "atexit" callbacks "prior to main window being destroyed",
// then the window, then the unload.
TEST_F(LoadFaultTest, QuittingNotifiesThenDestroysTheMainWindowThenUnloads) {
#ifdef _WIN32
  // A real window on Windows, so IsWindow can tell whether the host destroyed it between atexit
  // and unload.
  FakeModule::main = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(FakeModule::main, nullptr);
  host.SetMainHwnd(FakeModule::main);
#endif
  ASSERT_EQ(host.Load(&FakeModule::Entry), 1);
  // Quit reaches the entry again with a null record, the unload path.
  host.Quit(&FakeModule::Entry);
#ifdef _WIN32
  const std::string alive = FakeModule::kAlive, gone = FakeModule::kGone;
#else
  // Natively Window gives "", so both suffixes are empty.
  const std::string alive, gone;
#endif
  EXPECT_EQ(FakeModule::events,
            (std::vector<std::string>{"load", "atexit" + alive, "unload" + gone}));
  // Nothing held, because the module withdrew atexit at unload.
  EXPECT_TRUE(host.Held().empty());
  EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(LoadFaultTest, WhatAnUnloadedModuleLeftRegisteredIsAFaultEach) {
  // Left registered at unload; each gives one fault, in the order they were registered.
  FakeModule::keep = {"API_Left", "hookcommand2", "hookcommand"};
  ASSERT_EQ(host.Load(&FakeModule::Entry), 1);
  host.Quit(&FakeModule::Entry);
  EXPECT_EQ(HeldKeys(host), (std::vector<std::string>{"API_Left", "hookcommand2", "hookcommand"}));
  const std::vector<std::string> faults = TakeFaults();
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[0].find("unload: \"API_Left\" is still registered"), std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("\"hookcommand2\""), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("unload: \"hookcommand\" is still registered"), std::string::npos)
      << faults[2];
}

TEST_F(LoadFaultTest, ARefusedLoadMustLeaveNothingRegistered) {
  // The load still registers atexit before answering 0. The host reports it as one fault and makes
  // no unload call after the refusal.
  FakeModule::answer = 0;
  EXPECT_EQ(host.Load(&FakeModule::Entry), 0);
  EXPECT_EQ(FakeModule::events, std::vector<std::string>{"load"}) << "no second call";
  EXPECT_TRUE(OneFault({"refused load", "\"atexit\" is still registered"}));
}

TEST_F(LoadFaultTest, ARecordThatIsNotLocalIsRefused) {
  // false in the second field is what is refused and reported as isLocal.
  static accelerator_register record = {&Answer, false, nullptr};
  EXPECT_EQ(host.Record()->Register("accelerator", &record), 0);
  EXPECT_TRUE(OneFault({"accelerator", "isLocal"}));
  EXPECT_EQ(host.AcceleratorCount(), 0);
}

}  // namespace
