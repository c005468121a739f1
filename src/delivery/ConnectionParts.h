#pragma once
// Where a connection gets its output builder (by output format) and its transferrer (by
// delivery method).
#include <functional>
#include <memory>
#include <string>

#include "lib/curl/ProxySettings.h"
#include "delivery/Transferrer.h"
#include "output/InfoCreator.h"

namespace sonvira {

enum class TCreatorKind {
  Html,  // a page from an HTML template
  Xml,   // the history itself, optionally with a stylesheet instruction
  Http,  // form fields for an HTTP POST
};

enum class TTransferrerKind { Http, Ftp, Local };

// `resourceName`: the template's file name for Html, the stylesheet name for Xml (empty: no
// stylesheet instruction); not used for Http.
std::unique_ptr<TInfoCreator> MakeInfoCreator(TCreatorKind kind, const std::string& resourceName);
// HTTP posts through `proxy` (fixed for the transferrer's life); FTP and Local Save use none.
std::unique_ptr<TTransferrer> MakeTransferrer(TTransferrerKind kind, const TProxySettings& proxy = {});

// The factory a connection uses: the functions above, unless a test puts others in.
struct TConnectionParts {
  std::function<std::unique_ptr<TInfoCreator>(TCreatorKind, const std::string&)> MakeInfoCreator =
      &sonvira::MakeInfoCreator;
  std::function<std::unique_ptr<TTransferrer>(TTransferrerKind)> MakeTransferrer = [](TTransferrerKind kind) {
    return sonvira::MakeTransferrer(kind);
  };

  // The real builders and transferrers, HTTP through the options' proxy.
  static TConnectionParts WithProxy(TProxySettings proxy);
};

}  // namespace sonvira
