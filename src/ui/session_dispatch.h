// ui/session_dispatch.h — the browser's side of a session: runs its requests in order, keeps
// what the transport needs to know of it, and ends it. Used by the HTTP router and ui::test;
// screens never need it.
//
//   ui::SessionDispatch dispatch(session);      // a view; the session owns all state
//   dispatch.setBrowserCookies(cookies);
//   dispatch.handle(request, response, upload);  // ProtocolError: refused, nothing changed
//   if (dispatch.expireIfIdle()) ...             // idle past the deadline: ended
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/session.h"

namespace ui {

class Reach;

// A request the protocol refuses before anything changes (bad JSON shape, unknown control,
// event for a hidden or disabled control, stale sequence).
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SessionDispatch {
 public:
  explicit SessionDispatch(Session& session) : session_(session) {}

  // What the browser sent besides the event: its cookies (with every request), the query of
  // the address the page was opened with, its network address.
  void setBrowserCookies(std::map<std::string, std::string, std::less<>> cookies);
  void setPageQuery(std::string query);
  void setClientAddress(std::string address);

  // Runs one request of the browser and fills the response. Throws ProtocolError, with
  // nothing changed, when the request is refused; lets a handler's exception through.
  void handle(const nlohmann::json& request, nlohmann::json& response,
              const UploadedFile* upload = nullptr);
  // Runs server code as an event of its own (the test driver opens screens this way).
  void perform(const Handler& action, nlohmann::json& response);
  // The sequence number of the last request taken.
  std::uint64_t lastSeq() const { return session_.seq_; }
  // The session's forms, shown or not, in the order they were made.
  const std::vector<std::unique_ptr<Form>>& forms() const { return session_.forms_; }

  // Called when idle past the deadline: extends through the hook or ends the session.
  // Returns whether the session ended.
  bool expireIfIdle();
  std::int64_t idleDeadline() const { return session_.deadline_; }
  // Ends the session (runs onEnd handlers once).
  void end();

  // The largest file an upload control of a shown form takes; 0 when no such control shows.
  std::size_t uploadLimit() const;
  // A published file was sent whole: a download is withdrawn, a viewed file kept longer.
  void resourceSent(std::string_view id);
  // Withdraws downloads published more than downloadMs ago and viewed files not fetched for
  // viewMs; files owned by a widget stay.
  void expireResources(std::int64_t downloadMs, std::int64_t viewMs);

 private:
  struct Target;
  struct Taken {
    Widget* widget;
    const nlohmann::json* value;
  };
  struct Values {
    std::vector<Taken> taken;
    std::vector<Widget*> refused;
  };
  Target resolve(const nlohmann::json& event, const UploadedFile* upload, const Reach& reach) const;
  static bool reachable(const Widget& widget, Event event, const Reach& reach);
  void checkValues(const nlohmann::json& values) const;
  Widget& valueTarget(const nlohmann::json& entry) const;
  Values sortValues(const nlohmann::json& values, Reach& reach) const;
  void refuseValues(const std::vector<Widget*>& refused);
  void run(const Target& target, const nlohmann::json& event);
  void startSession(const nlohmann::json& event);
  void flush(std::uint64_t seq, nlohmann::json& response);
  void destroyPending();

  Session& session_;
};

}  // namespace ui
