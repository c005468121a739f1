#!/usr/bin/env python3
"""An HTTP server for the delivery tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens. Writes each request it reads, byte for byte (request line,
headers, body), to <record>/request-<n>, numbered from 1, before it answers. Modes:
  --status N   answer with this status (default 200); 401 comes with a Basic challenge
  --hang       read and record the request, then never answer
  --silent     accept connections and never read or write
"""
import argparse
import http
import os
import socket
import threading
import time


def read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    print("PORT %d" % server.getsockname()[1], flush=True)

    counter = [0]
    lock = threading.Lock()
    held = []

    def serve(connection):
        if args.silent:
            held.append(connection)
            return
        request = read_request(connection)
        with lock:
            counter[0] += 1
            name = os.path.join(args.record, "request-%d" % counter[0])
        with open(name + ".part", "wb") as out:
            out.write(request)
        os.rename(name + ".part", name)
        if args.hang:
            held.append(connection)
            return
        body = b"received"
        challenge = b'WWW-Authenticate: Basic realm="peer"\r\n' if args.status == 401 else b""
        phrase = http.HTTPStatus(args.status).phrase.encode()
        connection.sendall(b"HTTP/1.0 %d %s\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n"
                           b"%sConnection: close\r\n\r\n%s" % (args.status, phrase, len(body), challenge, body))
        connection.close()

    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
