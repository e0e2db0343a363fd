// With --tls-cert/--tls-key the service speaks HTTPS.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <memory>

#include "harness/server_process.h"
#include "temp_dir.h"

namespace lumaro::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
void write_self_signed(const std::string& cert_path, const std::string& key_path) {
  // The smart pointers free the key and the certificate even when an ASSERT below returns early.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  ASSERT_TRUE(key);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Validity starts a minute in the past, so a small clock difference cannot make the certificate
  // not yet valid, and ends an hour from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  auto* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate needs. All fields must be
  // set before signing, because the signature covers them.
  X509_set_issuer_name(cert.get(), name);
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
  std::FILE* cert_file = std::fopen(cert_path.c_str(), "w");
  std::FILE* key_file = std::fopen(key_path.c_str(), "w");
  ASSERT_TRUE(cert_file && key_file);
  PEM_write_X509(cert_file, cert.get());
  // Without a cipher the key is written unencrypted, so reading it needs no passphrase.
  PEM_write_PrivateKey(key_file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  // Closing flushes both files, which must be complete before the service is started with them.
  std::fclose(cert_file);
  std::fclose(key_file);
}

TEST(Tls, TheServiceAnswersOverHttps) {
  // Declared before the server, so the directory is removed only after the server object is
  // destroyed.
  TempDir dir;
  const auto cert = (dir.path() / "cert.pem").string();
  const auto key = (dir.path() / "key.pem").string();
  write_self_signed(cert, key);
  ServerProcess server({"--tls-cert", cert, "--tls-key", key});

  asio::io_context io;
  asio::ssl::context context(asio::ssl::context::tls_client);
  // The self-signed certificate is its own trust anchor. With verify_peer, the handshake throws,
  // and the test fails, if the service presents a certificate that does not verify against it.
  context.load_verify_file(cert);
  context.set_verify_mode(asio::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(io, context);
  // TCP is connected on the lowest layer first, then the TLS handshake runs over it.
  beast::get_lowest_layer(stream).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
  stream.handshake(asio::ssl::stream_base::client);
  beast::http::request<beast::http::empty_body> request{beast::http::verb::get, "/account/me", 11};
  request.set(beast::http::field::host, "127.0.0.1");
  beast::http::write(stream, request);
  beast::flat_buffer buffer;
  beast::http::response<beast::http::string_body> response;
  beast::http::read(stream, buffer, response);
  // No token is sent, so a 401 from the service is enough to show that request and reply both
  // passed through TLS.
  EXPECT_EQ(response.result_int(), 401u);
  EXPECT_NE(response.body().find("unauthorized"), std::string::npos);
}

}  // namespace
}  // namespace lumaro::testing
