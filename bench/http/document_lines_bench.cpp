// Clerks adding lines to their own sales invoices through the real HTTP path, as the browser
// does it: each logs in as the demo's master user, opens "Crear factura de venta" and enters
// lines (code, Tab, price, Tab, discount, Tab, quantity, Tab) over the same 20 products, one
// request at a time with no think time. Reports lines per second and the time per line as the
// clerk sees it (its four round trips).
//
//   bench_document_lines PORT EMAIL PASSWORD [LINES_PER_CLERK] [CLERKS...]   (defaults 150; 1 4 16)
//
// bench/run.sh document_lines_bench starts the server on the demo account and passes these.
#include <algorithm>
#include <chrono>
#include <latch>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <utility>  // before Asio under GCC 12
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "db/connection.h"
#include "support/test_database.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// One browser: its connection, cookies, sequence, and the timers the server armed, which it
// fires when due as the client does.
class Browser {
 public:
  Browser(unsigned short port, std::string cookies)
      : endpoint_(asio::ip::make_address("127.0.0.1"), port), socket_(io_), cookies_(std::move(cookies)) {
    socket_.connect(endpoint_);
  }

  void open() {
    auto page = request(http::verb::get, "/", "");
    std::string set(page[http::field::set_cookie]);
    cookies_ += "; " + set.substr(0, set.find(';'));
    const std::string& body = page.body();
    auto at = body.find("name=\"vq-token\" content=\"");
    if (at == std::string::npos) throw std::runtime_error("no session token in the page");
    token_ = body.substr(at + 25, body.find('"', at + 25) - at - 25);
    send({{"k", "start"}, {"sw", 1366}, {"sh", 768}, {"pw", 1366}, {"ph", 680}});
  }

  // Sends one event with the values the user changed, then fires the timers it armed.
  json send(json event, json values = json::array()) {
    json body = {{"t", token_}, {"seq", ++seq_}, {"v", std::move(values)}, {"e", std::move(event)}};
    auto reply = request(http::verb::post, "/ui/event", body.dump());
    if (reply.result() != http::status::ok)
      throw std::runtime_error("refused (" + std::to_string(reply.result_int()) + "): " + reply.body());
    json answer = json::parse(reply.body());
    takeTimers(answer);
    return answer;
  }

  // Fires the timers that load screens (one-shot, short); clocks and other slow timers would
  // keep a browser busy for ever and are left alone.
  // Whether the control takes the event, so that it is sent only where the browser sends it.
  bool takes(const std::string& form, const std::string& widget, const std::string& kind) const {
    auto it = events_.find({form, widget});
    if (it == events_.end()) return false;
    for (const json& e : it->second)
      if (e == kind) return true;
    return false;
  }

  void settle() {
    std::erase_if(due_, [&](auto& d) { return intervals_[d.first] > kSettleMs; });
    for (int fired = 0; !due_.empty() && fired < 100; ++fired) {
      auto next = std::min_element(due_.begin(), due_.end(), [](auto& a, auto& b) { return a.second < b.second; });
      auto [target, when] = *next;
      due_.erase(next);
      std::this_thread::sleep_until(when);
      send({{"k", "timer"}, {"f", target.first}, {"w", target.second}});
      std::erase_if(due_, [&](auto& d) { return intervals_[d.first] > kSettleMs; });
    }
  }

 private:
  using Target = std::pair<std::string, std::string>;
  static constexpr int kSettleMs = 1000;

  void takeTimer(const std::string& form, const std::string& widget, const json& p) {
    Target target{form, widget};
    if (p.contains("en") && !p["en"].get<bool>()) due_.erase(target);
    bool enabled = p.value("en", true);
    if (p.contains("int")) intervals_[target] = p["int"].get<int>();
    if (p.contains("arm") && enabled && intervals_.count(target))
      due_[target] = Clock::now() + std::chrono::milliseconds(intervals_[target]);
  }

  void takeTimers(const json& answer) {
    for (const json& op : answer.value("ops", json::array())) {
      std::string kind = op.value("op", "");
      if ((kind == "form" || kind == "set") && op.contains("w") && op["p"].contains("ev"))
        events_[{op["f"], op["w"]}] = op["p"]["ev"];
      if (kind == "form") {
        for (const json& w : op["ws"]) {
          if (w["p"].contains("ev")) events_[{op["f"], w["w"]}] = w["p"]["ev"];
          if (w.value("k", "") == "timer") takeTimer(op["f"], w["w"], w["p"]);
        }
      } else if (kind == "set" && op.contains("w") && op["p"].contains("arm")) {
        takeTimer(op["f"], op["w"], op["p"]);
      } else if (kind == "set" && op.contains("w") && op["p"].contains("en") &&
                 intervals_.count({op["f"], op["w"]})) {
        takeTimer(op["f"], op["w"], op["p"]);
      } else if (kind == "remove") {
        std::erase_if(due_, [&](auto& d) { return d.first.first == op["f"]; });
      } else if (kind == "msg") {
        throw std::runtime_error("the server said: " + op.value("text", ""));
      }
    }
  }

  http::response<http::string_body> request(http::verb verb, const char* target, std::string body) {
    http::request<http::string_body> req{verb, target, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::cookie, cookies_);
    if (verb == http::verb::post) req.set(http::field::content_type, "application/json");
    req.body() = std::move(body);
    req.prepare_payload();
    try {
      return exchange(req);
    } catch (const beast::system_error& e) {
      // The server closes a connection left idle (a clerk waiting for its turn to log in);
      // a browser opens a new one and sends again, and so does this one.
      if (e.code() != http::error::end_of_stream && e.code() != asio::error::connection_reset &&
          e.code() != asio::error::broken_pipe)
        throw;
      socket_.close();
      buffer_.clear();
      socket_.connect(endpoint_);
      return exchange(req);
    }
  }

  http::response<http::string_body> exchange(const http::request<http::string_body>& req) {
    http::write(socket_, req);
    http::response<http::string_body> res;
    http::read(socket_, buffer_, res);
    return res;
  }

  asio::ip::tcp::endpoint endpoint_;
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  beast::flat_buffer buffer_;
  std::string cookies_, token_;
  std::uint64_t seq_ = 0;
  std::map<Target, int> intervals_;
  std::map<Target, Clock::time_point> due_;
  std::map<Target, json> events_;  // what each control takes, as the server says
};

// Where the menu list of the answer holds the caption.
int menuIndex(const json& answer, const std::string& caption) {
  for (const json& op : answer.value("ops", json::array()))
    if (op.value("op", "") == "form" && op["f"] == "TPopupMenuForm")
      for (const json& w : op["ws"])
        if (w["w"] == "pMenu" && w["p"].contains("items")) {
          const auto& items = w["p"]["items"];
          for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == caption) return static_cast<int>(i);
        }
  throw std::runtime_error("the menu shows no \"" + caption + "\"");
}

json value(const char* form, const char* widget, json v) { return json::array({json::array({form, widget, v})}); }
json event(const char* kind, const char* form, const char* widget) { return {{"k", kind}, {"f", form}, {"w", widget}}; }

struct Run {
  explicit Run(int clerks) : ready(clerks + 1) {}
  std::latch ready;  // every clerk in its editor, and the clock
  std::mutex mutex;
  std::mutex logins;
  std::vector<double> lineMicros;
};

void clerk(unsigned short port, const std::string& correo, const std::string& clave,
           const std::vector<std::string>& plus, int lines, int seed, Run& run) {
  struct Arrive {
    Run& run;
    ~Arrive() { run.ready.count_down(); }  // also when this clerk failed
  };
  std::optional<Arrive> arrive;
  arrive.emplace(run);
  Browser b(port, "vIdSucursal=Principal; vBodega=BodegaPrincipal");
  b.open();
  b.settle();
  {
    // One login at a time: the sign-in throttle counts attempts of one e-mail under way.
    std::lock_guard lock(run.logins);
    json credentials = value("TLoginFrame", "eCorreo", correo);
    credentials.push_back(json::array({"TLoginFrame", "eClave", clave}));
    b.send(event("click", "TLoginFrame", "bLogin"), credentials);
    b.settle();
  }
  int index = menuIndex(b.send(event("click", "TMainMenuForm", "kVentas")), "Crear factura de venta");
  b.settle();
  json choice = value("TPopupMenuForm", "pMenu", json::array({index}));
  if (b.takes("TPopupMenuForm", "pMenu", "change")) b.send(event("change", "TPopupMenuForm", "pMenu"), choice);
  if (b.takes("TPopupMenuForm", "pMenu", "click")) b.send(event("click", "TPopupMenuForm", "pMenu"), choice);
  b.settle();
  arrive.reset();
  run.ready.wait();
  const char* F = "TFormularioDocumentosForm";
  std::vector<double> mine;
  for (int i = 0; i < lines; ++i) {
    const std::string& plu = plus[static_cast<std::size_t>(seed + i) % plus.size()];
    auto began = Clock::now();
    b.send(event("exit", F, "editCodigo"), value(F, "editCodigo", plu));
    b.send(event("exit", F, "editPrecio"));
    b.send(event("exit", F, "editDescuento"));
    b.send(event("exit", F, "editCantidad"), value(F, "editCantidad", "1"));
    mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
  }
  std::lock_guard lock(run.mutex);
  run.lineMicros.insert(run.lineMicros.end(), mine.begin(), mine.end());
}

std::vector<std::string> products() {
  db::Connection c(vq::test::serverSettings());
  auto database = c.query("SELECT BaseDeDatos FROM manager.usuarios WHERE CorreoElectronico = 'demo@velquor.test'")
                      .one()[0]
                      .text();
  // Stock may go below zero here: the measure is the line, not the refusal. Invoices start on
  // the anonymous customer, as a shop's counter has it.
  c.query("UPDATE `" + database + "`.empresas SET RestringirExistencias = 0").execute();
  c.query("INSERT IGNORE INTO `" + database + "`.terceros (Categoria, NumeroIdentificacion, Nombre) "
          "VALUES ('Cliente', '*', 'Consumidor final')")
      .execute();
  std::vector<std::string> plus;
  for (const db::Row& row : c.query("SELECT Plu FROM `" + database +
                                    "`.productos WHERE Tipo = 'Producto terminado' AND PrecioPublico > 0 "
                                    "ORDER BY Id LIMIT 20")
                                .all())
    plus.push_back(row[0].text());
  if (plus.size() < 20) throw std::runtime_error("the demo catalogue has fewer than 20 priced products");
  return plus;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_document_lines PORT EMAIL PASSWORD [LINES_PER_CLERK] [CLERKS...]\n");
    return 2;
  }
  const auto port = static_cast<unsigned short>(std::atoi(argv[1]));
  const std::string correo = argv[2], clave = argv[3];
  const int lines = argc > 4 ? std::atoi(argv[4]) : 150;
  std::vector<int> clerkCounts;
  for (int i = 5; i < argc; ++i) clerkCounts.push_back(std::atoi(argv[i]));
  if (clerkCounts.empty()) clerkCounts = {1, 4, 16};
  const auto plus = products();

  for (int clerks : clerkCounts) {
    Run run(clerks);
    std::vector<std::thread> threads;
    for (int i = 0; i < clerks; ++i)
      threads.emplace_back([&, i] {
        try {
          clerk(port, correo, clave, plus, lines, i * 7, run);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "clerk %d: %s\n", i, e.what());
        }
      });
    run.ready.arrive_and_wait();
    auto began = Clock::now();
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("%2d clerks: %zu lines in %.2f s : %.0f lines/s; per line p50 %.1f ms, p99 %.1f ms\n",
                clerks, run.lineMicros.size(), seconds, static_cast<double>(run.lineMicros.size()) / seconds,
                percentile(run.lineMicros, 0.5) / 1000, percentile(run.lineMicros, 0.99) / 1000);
  }
  return 0;
}
