// lumaro-server: the account and sync service.
#include <sys/stat.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "account/account_routes.h"
#include "account/secrets.h"
#include "account/session.h"
#include "app/options.h"
#include "delivery/code_sink.h"
#include "http/server.h"
#include "storage/store.h"
#include "sync/sync_routes.h"

namespace {

namespace asio = boost::asio;
using namespace lumaro;

// The default database directory holds account data: only its owner may enter.
void prepare_database_directory(const std::string& database) {
  // Other database URLs name no local file, so there is no directory to make.
  if (!database.starts_with("sqlite:")) return;
  const auto parent = std::filesystem::path(database.substr(7)).parent_path();
  // A bare file name has no parent, and a directory that already exists keeps its permissions.
  if (parent.empty() || std::filesystem::exists(parent)) return;
  std::filesystem::create_directories(parent);
  std::filesystem::permissions(parent, std::filesystem::perms::owner_all);
}

// Null means plain HTTP. Loading the certificate or key throws on failure, which ends the start-up
// through the handler in main.
std::shared_ptr<asio::ssl::context> tls_context(const app::Options& options) {
  if (options.tls_cert.empty()) return nullptr;
  auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
  context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                       asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
  context->use_certificate_chain_file(options.tls_cert);
  context->use_private_key_file(options.tls_key, asio::ssl::context::pem);
  return context;
}

// Drops expired codes, tokens and throttle windows once an hour.
void schedule_purge(asio::steady_timer& timer, storage::Store& store) {
  timer.expires_after(std::chrono::hours(1));
  timer.async_wait([&timer, &store](const boost::system::error_code& ec) {
    if (ec) return;
    // An exception leaving this handler would escape io.run() and, on a worker thread, terminate
    // the process. A failed purge is logged instead and tried again an hour later.
    try {
      store.purge_expired(account::now_ms());
    } catch (const std::exception& error) {
      std::cerr << "purge: " << error.what() << std::endl;
    }
    schedule_purge(timer, store);
  });
}

int run(const app::Options& options) {
  account::init_secrets();
  // Set before the directory and the database are created, so that new files and directories give
  // group and others no access.
  umask(077);
  prepare_database_directory(options.database);
  auto store = storage::open_store(options.database);
  store->purge_expired(account::now_ms());
  auto sink = delivery::make_code_sink(options.code_sink);
  // The context is built from the dereferenced store and sink, so both are declared before it and
  // destroyed after it.
  account::ServiceContext context{*store, *sink, options.throttles,
                                  std::chrono::hours(24 * options.token_lifetime_days)};

  http::Router router{http::CorsPolicy(options.cors_origins)};
  account::add_account_routes(router, context);
  sync::add_sync_routes(router, context);

  asio::io_context io(static_cast<int>(options.threads));
  http::Server server(io, router, options.limits, tls_context(options), options.client_addresses);
  const auto endpoint = server.listen(options.listen);
  server.start();

  asio::signal_set signals(io, SIGINT, SIGTERM);
  // Stopping the io_context makes run() return on every thread, which lets this function finish
  // and clean up.
  signals.async_wait([&io](const boost::system::error_code&, int) { io.stop(); });
  asio::steady_timer purge(io);
  schedule_purge(purge, *store);

  const auto host =
      endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]" : endpoint.address().to_string();
  std::cout << "listening on " << (options.tls_cert.empty() ? "http" : "https") << "://" << host << ':'
            << endpoint.port() << std::endl;

  // Declared last so that these threads are joined before the timer, server, io_context and store
  // they use are destroyed.
  std::vector<std::jthread> workers;
  // The calling thread is a worker too, so counting starts at 1: with 4 threads, three are started
  // here.
  for (unsigned i = 1; i < options.threads; ++i) workers.emplace_back([&io] { io.run(); });
  io.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = app::parse_options(argc, argv);
  // Without options there is only a message to print: help goes to stdout with code 0, mistakes go
  // to stderr.
  if (!parsed.options) {
    (parsed.exit_code == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
    return parsed.exit_code;
  }
  try {
    return run(*parsed.options);
  } catch (const std::exception& error) {
    std::cerr << "lumaro-server: " << error.what() << std::endl;
    return 1;
  }
}
