// Someone besides the host who takes part in runs: told at each refresh point
// of the run loop and when a run has ended. The run loop's host refreshes the
// windows; a listener is anything else that acts there (a script's callbacks,
// a recorder), headless too.
#pragma once

namespace orvane {

class RunListener {
 public:
  virtual ~RunListener() = default;

  // Whether it has anything to do at refresh points: while no host and no
  // listener has, a run may leave the refresh points' calls out.
  virtual bool WantsRefreshPoints() const = 0;
  // At a refresh point of a run, between two passes: after the host's refresh
  // and before the window system's events, where a command given during the
  // run would act. It may change the machine as a command does, and stop
  // the run with RunControl::Pause.
  virtual void AtRefreshPoint() = 0;
  // A run has ended (a stop, its bound, Pause or an error), before the final
  // refresh of the windows: RunControl::break_stop() and the debugger's
  // stop say why.
  virtual void RunEnded() = 0;
};

}  // namespace orvane
