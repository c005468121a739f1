#!/usr/bin/env python3
"""An FTP server (pyftpdlib) for the delivery tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens. One user with full rights on --root. Appends every command
line it receives to --log, one a line, as received. With --record, a copy of each file it
receives goes there as upload-<n>, numbered from 1. A CWD into a folder named "hang" is never
answered, like a server that stalls mid-session.
"""
import argparse
import os
import shutil

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--log", required=True)
    parser.add_argument("--record")
    args = parser.parse_args()

    log = open(args.log, "a", buffering=1)

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write(line + "\n")
            super().pre_process_command(line, cmd, arg)

        def on_file_received(self, file):
            if args.record:
                uploads = len([n for n in os.listdir(args.record) if n.startswith("upload-")])
                shutil.copyfile(file, os.path.join(args.record, "upload-%d" % (uploads + 1)))

        def ftp_CWD(self, path):
            if os.path.basename(path.rstrip("/")) == "hang":
                return None
            return super().ftp_CWD(path)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    # Answer a wrong password at once; the tests run with short time-outs.
    Handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    main()
