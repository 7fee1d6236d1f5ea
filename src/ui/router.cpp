/*
 * Answers each HTTP request. GET serves the shell page that opens a session, the client files
 * (gzip built once at construction), start images, session resources and fixed pages. POST events
 * and uploads run on the session's worker strand. Sessions live in slots_, keyed by a random id
 * from a cookie and guarded by mutex_, with per-address counts in perAddress_. event() and sweep()
 * refresh deadlines and drop ended sessions.
 */
#include "ui/router.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ui/client_bundle.h"
#include "ui/cookies.h"
#include "ui/gzip.h"
#include "ui/image.h"
#include "ui/pages.h"
#include "ui/random.h"
#include "ui/request_json.h"
#include "ui/session_dispatch.h"

namespace ui {

using nlohmann::json;

namespace {

// Cookie carrying the session id; event() strips it before passing the browser's cookies on.
constexpr std::string_view kSessionCookie = "vqsid";

// An unreadable file yields an empty body, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string dump(const json& value) {
  // Text that is not valid UTF-8 must not take the session down.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

Reply jsonReply(int status, const json& body) {
  Reply reply;
  reply.status = status;
  reply.body = dump(body);
  return reply;
}

// JSON reply whose single page op sends the browser to url.
Reply pageOp(int status, std::string_view error, std::string url) {
  return jsonReply(status, {{"error", error}, {"ops", {{{"op", "page"}, {"url", std::move(url)}}}}});
}

Reply html(std::string body, std::string_view policy = kServerPagePolicy) {
  Reply reply;
  reply.contentType = "text/html; charset=utf-8";
  reply.body = std::move(body);
  reply.policy = std::string(policy);
  return reply;
}

Reply busy() {
  return jsonReply(503, {{"error", "too many requests of this session"}});
}

Reply notFound() {
  Reply reply;
  reply.status = 404;
  reply.contentType = "text/plain; charset=utf-8";
  reply.body = "Not found";
  return reply;
}

// Accepts only a bare name: non-empty, no leading dot (so not "." or ".."), no slash, backslash or
// NUL.
bool safeFileName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}


}  // namespace

// One live session with what serves it. deadline and uploadLimit are atomic because sweep() and
// admit() read them off the strand.
struct Router::Slot {
  Slot(std::string id, const App& app, WorkerPool& pool, std::uint64_t number, std::string address)
      : session(std::move(id), app), strand(pool.strand()), number(number), address(std::move(address)) {
    deadline = dispatch.idleDeadline();
    dispatch.setClientAddress(this->address);
  }
  Session session;
  SessionDispatch dispatch{session};
  WorkerPool::StrandPtr strand;
  // Per-page token embedded in the shell page; event() answers 403 when a request's t differs.
  std::string token = randomToken();
  std::atomic<std::int64_t> deadline;
  // What the session's shown upload controls take, read by I/O threads before a body.
  std::atomic<std::size_t> uploadLimit{0};
  const std::uint64_t number;
  const std::string address;
};

namespace {

// At least one thread, and maxThreads never below threads: workerThreads 0 and maxWorkerThreads 0
// give 1 and 1.
WorkerPool::Options workerOptions(const ServerOptions& options) {
  WorkerPool::Options result;
  result.threads = std::max(1, options.workerThreads);
  result.maxThreads = std::max(result.threads, options.maxWorkerThreads);
  result.stall = std::chrono::milliseconds(options.workerStallMs);
  return result;
}

}  // namespace

Router::Router(const ServerOptions& options, std::function<void(Session&)> start)
    : options_(options), pool_(workerOptions(options)) {
  app_.start = std::move(start);
  app_.idleTimeoutMs = options.idleTimeoutMs;
  app_.idleCapMs = options.idleCapMs;
  app_.title = options.appName;
  app_.latin1Text = options.latin1Text;
  // Hex of the XOR of script and style hashes, passed to the shell page.
  version_ = fmt::format("{:x}", std::hash<std::string_view>{}(clientScript()) ^
                                     std::hash<std::string_view>{}(clientStyle()));
  scriptGz_ = gzip(clientScript());
  styleGz_ = gzip(clientStyle());
}

Router::~Router() { shutdown(); }

// Only POST /ui/event and /ui/upload get a limit; anything else gets 0 and no refusal. An upload
// takes the smaller of the session's limit and maxUploadBytes, or maxEventBytes while the limit is
// 0: a 5 MB limit with maxUploadBytes 2 MB gives 2 MB.
Router::Admission Router::admit(const Request& head) const {
  std::string_view target = head.target;
  std::string path = percentDecode(target.substr(0, target.find('?')));
  if (head.method != "POST" || (path != "/ui/event" && path != "/ui/upload")) return {};
  SlotPtr slot = find(head.cookie);
  if (!slot) return {0, pageOp(410, "session expired", "/ui/expired")};
  if (path == "/ui/event") return {options_.maxEventBytes, std::nullopt};
  std::size_t control = slot->uploadLimit;
  return {control == 0 ? options_.maxEventBytes : std::min(control, options_.maxUploadBytes), std::nullopt};
}

// Matches the percent-decoded path; the query stays raw. Resources and events are posted to the
// session's strand so they run in order with its other work.
void Router::route(Request request, std::function<void(Reply)> done) {
  std::string_view target = request.target;
  auto mark = target.find('?');
  std::string path = percentDecode(target.substr(0, mark));
  std::string query(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));

  if (request.method == "GET") {
    if (path == "/") return done(newPage(request));
    if (path == "/app.js" || path == "/app.css") {
      Reply reply = staticFile(path);
      if (request.acceptEncoding.find("gzip") != std::string::npos) {
        reply.body = path == "/app.js" ? scriptGz_ : styleGz_;
        reply.encoding = "gzip";
      }
      return done(std::move(reply));
    }
    if (path.starts_with("/StartImages/")) {
      // 13 is the length of "/StartImages/".
      std::string name = path.substr(13);
      return pool_.post([this, name, done] { done(startImage(name)); });
    }
    if (path.starts_with("/ui/r/")) {
      SlotPtr slot = find(request.cookie);
      if (!slot) return done(notFound());
      std::string id = path.substr(6);
      return pool_.post(slot->strand, [this, slot, id, done] { done(resource(slot, id)); });
    }
    if (path.starts_with("/ui/")) return done(serverPage(path, query));
    if (path == "/favicon.ico") {
      Reply none;
      none.status = 204;
      none.cacheControl = "public, max-age=86400";
      return done(std::move(none));
    }
    return done(notFound());
  }
  if (request.method == "POST" && (path == "/ui/event" || path == "/ui/upload")) {
    SlotPtr slot = find(request.cookie);
    if (!slot) return done(pageOp(410, "session expired", "/ui/expired"));
    // Refuses with 503 once the strand holds the per-session maximum, before any parsing.
    if (pool_.queued(*slot->strand) >= options_.maxQueuedEventsPerSession) return done(busy());
    bool upload = path == "/ui/upload";
    auto shared = std::make_shared<Request>(std::move(request));
    return pool_.post(slot->strand, [this, slot, shared, upload, done] {
      auto began = std::chrono::steady_clock::now();
      Reply reply;
      event(slot, *shared, upload, reply);
      compress(reply, shared->acceptEncoding);
      if (options_.onEventTime)
        options_.onEventTime(std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - began));
      done(std::move(reply));
    });
  }
  Reply reply = notFound();
  reply.status = 405;
  reply.body = "Method not allowed";
  done(std::move(reply));
}

Reply Router::newPage(const Request& request) {
  // One session per browser: a new page ends the one its cookie names.
  if (SlotPtr old = find(request.cookie)) end(old);
  SlotPtr slot;
  {
    std::lock_guard lock(mutex_);
    std::size_t& mine = perAddress_[request.address];
    // Both limits are checked under the same lock as the insert below.
    if (slots_.size() >= options_.maxSessions || mine >= options_.maxSessionsPerAddress) {
      bool full = slots_.size() >= options_.maxSessions;
      // operator[] above created a zero count for a new address; erasing it leaves refused
      // addresses no entry.
      if (mine == 0) perAddress_.erase(request.address);
      std::fprintf(stderr, "ui: new session refused for %s: %s\n", request.address.c_str(),
                   full ? "too many sessions" : "too many sessions of this address");
      Reply refused = html(busyPage(options_.pageTitle));
      refused.status = full ? 503 : 429;
      return refused;
    }
    ++mine;
    slot = std::make_shared<Slot>(randomToken(), app_, pool_, ++counter_, request.address);
    slots_.emplace(slot->session.id(), slot);
  }
  if (auto mark = request.target.find('?'); mark != std::string::npos)
    slot->dispatch.setPageQuery(request.target.substr(mark + 1));
  Reply reply = html(shellPage(options_.pageTitle, slot->token, version_,
                               {app_.okText, app_.requestTooLargeText, app_.uploadTooLargeText}),
                     kShellPolicy);
  reply.setCookies.push_back(sessionCookieHeader(kSessionCookie, slot->session.id(), request.secure));
  return reply;
}

// Leaves the maps at once, then ends the session on its strand after work already queued there.
void Router::end(const SlotPtr& slot) {
  drop(*slot);
  pool_.post(slot->strand, [slot] { slot->dispatch.end(); });
}

void Router::event(const SlotPtr& slot, Request& request, bool upload, Reply& reply) {
  Session& session = slot->session;
  SessionDispatch& dispatch = slot->dispatch;
  // An upload's body is the file, so its JSON arrives percent-encoded in the X-Event header.
  json body = parseRequest(upload ? percentDecode(request.eventHeader) : request.body, app_.maxJsonDepth);
  if (body.is_discarded() || !body.is_object()) {
    reply = jsonReply(400, {{"error", "malformed JSON"}});
    return;
  }
  // A session ended by an earlier event on this strand answers 410 instead of dispatching.
  if (session.ended()) {
    reply = pageOp(410, "session expired", "/ui/expired");
    return;
  }
  auto token = body.find("t");
  if (token == body.end() || !token->is_string() || *token != slot->token) {
    reply = pageOp(403, "stale page", "/ui/expired");
    return;
  }
  auto cookies = parseCookies(request.cookie);
  // Only the browser's other cookies reach the dispatcher.
  cookies.erase(std::string(kSessionCookie));
  dispatch.setBrowserCookies(std::move(cookies));
  try {
    UploadedFile file{percentDecode(request.fileName), std::move(request.body)};
    json response;
    dispatch.handle(body, response, upload ? &file : nullptr);
    // Each entry needs string name and value and integer days; a wrong type throws and is handled
    // below as a failed event.
    if (auto it = response.find("cookies"); it != response.end()) {
      for (const auto& c : *it)
        reply.setCookies.push_back(setCookieHeader(c["name"].get<std::string>(), c["value"].get<std::string>(),
                                                   c["days"].get<int>(), request.secure));
      response.erase(it);
    }
    reply.body = dump(response);
  } catch (const ProtocolError& e) {
    reply = jsonReply(400, {{"error", e.what()}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ui: session %llu: event failed: %s\n",
                 static_cast<unsigned long long>(slot->number), e.what());
    dispatch.end();
    reply = pageOp(200, "error", "/ui/error?m=" + percentEncode(e.what()));
  }
  // Live sessions publish their new deadline and upload limit for sweep() and admit().
  if (session.ended()) {
    drop(*slot);
  } else {
    slot->deadline = dispatch.idleDeadline();
    slot->uploadLimit = dispatch.uploadLimit();
  }
}

// Expires old resources first, so an id past its lifetime answers 404. Bytes come from memory when
// set, else from the file. Named downloads become uncached attachments with a UTF-8
// percent-encoded filename*.
Reply Router::resource(const SlotPtr& slot, const std::string& id) {
  slot->dispatch.expireResources(options_.downloadLifetimeMs, options_.viewLifetimeMs);
  const Resource* r = slot->session.resource(id);
  if (!r) return notFound();
  Reply reply;
  reply.contentType = r->contentType;
  reply.body = r->bytes ? *r->bytes : readFile(r->path);
  reply.cacheControl = "private, max-age=3600";
  if (!r->downloadName.empty()) {
    reply.disposition = "attachment; filename*=UTF-8''" + percentEncode(r->downloadName);
    reply.cacheControl = "no-store";
  }
  if (r->contentType.starts_with("text/html")) reply.policy = std::string(kHtmlFramePolicy);
  reply.compress = r->contentType.starts_with("text/") || r->contentType.ends_with("json");
  // Holds slot, keeping the session alive until the reply is written, then reports on the strand.
  reply.onSent = [this, slot, id] {
    pool_.post(slot->strand, [slot, id] { slot->dispatch.resourceSent(id); });
  };
  return reply;
}

// The type comes from pictureType on the bytes; unknown content, an unsafe name or a non-regular
// file all answer 404.
Reply Router::startImage(std::string_view name) const {
  if (!safeFileName(name)) return notFound();
  std::error_code error;
  auto path = options_.startFolder / "StartImages" / std::string(name);
  if (!std::filesystem::is_regular_file(path, error)) return notFound();
  Reply reply;
  reply.body = readFile(path);
  reply.contentType = std::string(pictureType(reply.body));
  if (reply.contentType.empty()) return notFound();
  reply.cacheControl = "public, max-age=86400";
  reply.compress = false;
  return reply;
}

Reply Router::staticFile(std::string_view path) const {
  Reply reply;
  bool script = path == "/app.js";
  reply.contentType = script ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8";
  reply.body = std::string(script ? clientScript() : clientStyle());
  reply.cacheControl = "public, max-age=31536000, immutable";
  reply.compress = false;
  return reply;
}

Reply Router::serverPage(std::string_view path, std::string_view query) const {
  if (path == "/ui/expired") return html(expiredPage(options_.pageTitle));
  if (path == "/ui/terminated") return html(terminatedPage(options_.pageTitle, options_.terminatedMessage));
  if (path == "/ui/error") return html(errorPage(options_.pageTitle, queryValue(query, "m")));
  return notFound();
}

// Null when the session cookie is missing or names no live slot.
Router::SlotPtr Router::find(const std::string& cookieHeader) const {
  auto cookies = parseCookies(cookieHeader);
  auto it = cookies.find(kSessionCookie);
  if (it == cookies.end()) return nullptr;
  std::lock_guard lock(mutex_);
  auto slot = slots_.find(it->second);
  return slot == slots_.end() ? nullptr : slot->second;
}

// Does nothing unless the map still holds this very slot, so a repeated drop decrements the
// address count only once. Two sessions from one address: 2, then 1, then erased.
void Router::drop(const Slot& slot) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(slot.session.id());
  if (it == slots_.end() || it->second.get() != &slot) return;
  slots_.erase(it);
  auto count = perAddress_.find(slot.address);
  if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
}

// Takes each slot past its deadline, or every slot on each 30th sweep, then works on each strand:
// resources always expire, but the idle check runs only if the deadline is still past, since an
// event may have moved it. A session not expired gets a fresh deadline.
void Router::sweep() {
  constexpr unsigned kFileSweepEvery = 30;  // sweeps, one a second
  const std::int64_t now = steadyMillis();
  const bool files = ++sweeps_ % kFileSweepEvery == 0;
  std::vector<SlotPtr> due;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, slot] : slots_)
      if (files || slot->deadline <= now) due.push_back(slot);
  }
  for (auto& slot : due)
    pool_.post(slot->strand, [this, slot, now] {
      slot->dispatch.expireResources(options_.downloadLifetimeMs, options_.viewLifetimeMs);
      if (slot->deadline > now) return;
      if (slot->dispatch.expireIfIdle())
        drop(*slot);
      else
        slot->deadline = slot->dispatch.idleDeadline();
    });
}

// Empties the maps so no request finds a session, ends each on its strand, then joins the pool;
// the destructor's second call finds nothing to end.
void Router::shutdown() {
  std::vector<SlotPtr> all;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, slot] : slots_) all.push_back(slot);
    slots_.clear();
    perAddress_.clear();
  }
  for (auto& slot : all) pool_.post(slot->strand, [slot] { slot->dispatch.end(); });
  pool_.join();
}

std::size_t Router::sessionCount() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

// A 600-byte body to a client sending "gzip, deflate" is compressed; a 400-byte one is sent as is.
void Router::compress(Reply& reply, const std::string& acceptEncoding) {
  if (!reply.compress || reply.body.size() < 512 || acceptEncoding.find("gzip") == std::string::npos)
    return;
  reply.body = gzip(reply.body);
  reply.encoding = "gzip";
}

}  // namespace ui
