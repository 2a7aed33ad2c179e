// Asking the data folder without freezing the window: a file server that
// went away can keep a call waiting for many seconds, so the question runs
// on a thread of its own and the window waits only a moment for the answer.
#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kometora {

// Longest wait of the window for the data folder (milliseconds).
inline constexpr int DataFolderWaitMs = 1500;

// Runs AWork on a thread of its own and waits at most AWaitMs for its
// answer, counted from when the thread runs: a busy PC that starts it late
// is no file server that went away. A work that has not answered by then
// goes on alone and its answer is dropped, so AWork holds copies of what it
// needs.
template <class T, class TWork>
std::optional<T> AnswerWithin(int AWaitMs, TWork AWork) {
  auto answer = std::make_shared<std::promise<T>>();
  auto started = std::make_shared<std::promise<void>>();
  std::future<T> future = answer->get_future();
  std::future<void> running = started->get_future();
  std::thread([answer, started, work = std::move(AWork)]() mutable {
    started->set_value();
    try {
      answer->set_value(work());
    } catch (...) {
      answer->set_exception(std::current_exception());
    }
  }).detach();
  running.wait();
  if (future.wait_for(std::chrono::milliseconds(AWaitMs)) != std::future_status::ready)
    return std::nullopt;
  try {
    return future.get();
  } catch (...) {
    return std::nullopt;
  }
}

// Whether the data folder AFolder is there, answered within AWaitMs; a
// folder that does not answer in time counts as away.
bool DataFolderReachable(const std::string& AFolder, int AWaitMs = DataFolderWaitMs);

// What the user reads when a player's options cannot be changed because
// the data folder is away (German).
std::string OptionsAwayMessage();

}  // namespace kometora
