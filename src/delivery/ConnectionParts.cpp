/*
 * Makes the output builder and the transferrer a connection asks for, by kind. Each switch returns
 * for the kinds it lists and otherwise falls through to one default after it: a THttpCreator, or a
 * TLocalTransferrer. So a kind value outside the enumerators also gets those defaults. WithProxy
 * keeps the default builder factory and binds a proxy into the transferrer factory.
 */
#include "delivery/ConnectionParts.h"

#include "delivery/FtpTransferrer.h"
#include "delivery/HttpTransferrer.h"
#include "delivery/LocalTransferrer.h"
#include "output/HtmlCreator.h"
#include "output/HttpCreator.h"
#include "output/XmlCreator.h"

namespace sonvira {

std::unique_ptr<TInfoCreator> MakeInfoCreator(TCreatorKind kind, const std::string& resourceName) {
  switch (kind) {
    case TCreatorKind::Html:
      return std::make_unique<THtmlCreator>(resourceName);
    case TCreatorKind::Xml:
      return std::make_unique<TXMLCreator>(resourceName);
    case TCreatorKind::Http:
      break;
  }
  // Reached for Http and for any value the enumerators do not name.
  return std::make_unique<THttpCreator>();
}

std::unique_ptr<TTransferrer> MakeTransferrer(TTransferrerKind kind, const TProxySettings& proxy) {
  switch (kind) {
    case TTransferrerKind::Http:
      return std::make_unique<THttpTransferrer>(proxy);
    case TTransferrerKind::Ftp:
      return std::make_unique<TFtpTransferrer>();
    case TTransferrerKind::Local:
      break;
  }
  return std::make_unique<TLocalTransferrer>();
}

TConnectionParts TConnectionParts::WithProxy(TProxySettings proxy) {
  TConnectionParts parts;
  // The proxy is moved into the lambda once, so every HTTP transferrer this factory makes posts
  // through those same settings.
  parts.MakeTransferrer = [proxy = std::move(proxy)](TTransferrerKind kind) { return sonvira::MakeTransferrer(kind, proxy); };
  return parts;
}

}  // namespace sonvira
