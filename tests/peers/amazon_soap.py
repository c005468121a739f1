#!/usr/bin/env python3
"""A stand-in for the Amazon keyword search and its picture host, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens. Writes each request it reads (request line, headers, body)
to <record>/request-<n>, numbered from 1, before it answers.

POST /search/<answer>, answering like the SOAP service:
  found/<kind>  a ProductInfo with two Details; the first one's pictures are /picture/<kind>/small,
                /medium and /large, the second one's /picture/<kind>/second
  fault         status 500 with a SOAP fault whose detail holds an ErrorMsg element
  malformed     status 200 with text that is not well-formed XML
  nodetails     a ProductInfo without Details
  status404     status 404 with an HTML page
  hang          never answers
GET /picture/<kind>/<size>:
  jpeg          image/jpeg, the bytes FF D8 FF E0 <size> 00 0D 0A FF D9
  gif           image/gif
  redirect      302 to /picture/jpeg/<size>
  missing       status 404
  hang          never answers
"""
import argparse
import os
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ENVELOPE = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"'
    ' xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"'
    ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
    ' SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">'
    "<SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>"
)

DETAILS = (
    '<Details xsi:type="typens:Details"><Url>%(base)s/product</Url><Asin>B000000000</Asin>'
    "<ProductName>Bar</ProductName><Catalog>Music</Catalog>"
    "<ImageUrlSmall>%(base)s/picture/%(kind)s/%(small)s</ImageUrlSmall>"
    "<ImageUrlMedium>%(base)s/picture/%(kind)s/%(medium)s</ImageUrlMedium>"
    "<ImageUrlLarge>%(base)s/picture/%(kind)s/%(large)s</ImageUrlLarge></Details>"
)


def product_info(details):
    return (
        '<namesp1:KeywordSearchRequestResponse xmlns:namesp1="urn:test-amazon">'
        '<return xsi:type="typens:ProductInfo"><TotalResults>%d</TotalResults><TotalPages>1</TotalPages>%s'
        "</return></namesp1:KeywordSearchRequestResponse>" % (len(details), details and (
            '<Details SOAP-ENC:arrayType="typens:Details[%d]" xsi:type="SOAP-ENC:Array">%s</Details>'
            % (len(details), "".join(details))) or "")
    )


FAULT = (
    "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Bad request</faultstring>"
    '<detail><ErrorMsg xmlns="urn:test-amazon">There are no exact matches f\u00fcr the search.</ErrorMsg></detail>'
    "</SOAP-ENV:Fault>"
)


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def record(self, body):
        with self.server.lock:
            self.server.counter += 1
            name = os.path.join(self.server.record, "request-%d" % self.server.counter)
        head = self.requestline + "\r\n" + "".join("%s: %s\r\n" % item for item in self.headers.items())
        with open(name + ".part", "wb") as out:
            out.write(head.encode("latin-1") + b"\r\n" + body)
        os.rename(name + ".part", name)

    def answer(self, status, content_type, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def hang(self):
        while True:
            time.sleep(60)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.record(body)
        parts = self.path.strip("/").split("/")
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        xml = "text/xml; charset=utf-8"
        if parts[:2] == ["search", "found"] and len(parts) == 3:
            first = DETAILS % dict(base=base, kind=parts[2], small="small", medium="medium", large="large")
            second = DETAILS % dict(base=base, kind=parts[2], small="second", medium="second", large="second")
            self.answer(200, xml, (ENVELOPE % product_info([first, second])).encode())
        elif parts == ["search", "fault"]:
            self.answer(500, xml, (ENVELOPE % FAULT).encode())
        elif parts == ["search", "malformed"]:
            self.answer(200, xml, (ENVELOPE % "<return>\x01</return>").encode())
        elif parts == ["search", "nodetails"]:
            self.answer(200, xml, (ENVELOPE % product_info([])).encode())
        elif parts == ["search", "status404"]:
            self.answer(404, "text/html", b"<html><body>Not here</body></html>")
        elif parts == ["search", "hang"]:
            self.hang()
        else:
            self.answer(400, "text/plain", b"unknown")

    def do_GET(self):
        self.record(b"")
        parts = self.path.strip("/").split("/")
        if len(parts) != 3 or parts[0] != "picture":
            self.answer(400, "text/plain", b"unknown")
        elif parts[1] == "jpeg":
            self.answer(200, "image/jpeg", b"\xff\xd8\xff\xe0" + parts[2].encode() + b"\x00\r\n\xff\xd9")
        elif parts[1] == "gif":
            self.answer(200, "image/gif", b"GIF89a\x01\x00\x01\x00\x00\x00\x00;")
        elif parts[1] == "redirect":
            self.answer(302, "text/plain", b"moved", [("Location", "/picture/jpeg/" + parts[2])])
        elif parts[1] == "hang":
            self.hang()
        else:
            self.answer(404, "text/plain", b"missing")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.record = args.record
    server.counter = 0
    server.lock = threading.Lock()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
