#!/usr/bin/env python3
"""A throw-away FTP server for tests, on 127.0.0.1 only.

Started by the C++ fixture FtpTestServer with an argument vector. It binds a free
port, writes that port number to --port-file (atomically) once it accepts, and
serves until it is killed or its parent process goes away.

Modes:
  default   a real FTP server (pyftpdlib) over --root: a user with a password,
            anonymous access if asked, optionally without MLSD (LIST only),
            optionally throttled, optionally a hostile one that repeats the
            password in its refusal; passive mode only with --passive, so that
            a transfer that works proves the client used active mode;
  --silent  a plain socket listener that accepts connections and never says a
            word, for timeout tests.

--log receives one line per login attempt: "login <user>" or "failed <user>".
The password itself is never written anywhere.
"""

import argparse
import logging
import os
import socket
import sys
import threading
import time
import warnings


def write_port(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, path)


def exit_with_parent():
    # A test that crashes must not leave a server behind.
    parent = os.getppid()

    def watch():
        while True:
            if os.getppid() != parent:
                os._exit(0)
            time.sleep(0.2)

    threading.Thread(target=watch, daemon=True).start()


def append_log(path, line):
    if path:
        with open(path, "a") as f:
            f.write(line + "\n")


def serve_silent(args):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    write_port(args.port_file, listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)  # kept open, never answered


def serve_ftp(args):
    warnings.simplefilter("ignore")  # pyftpdlib warns about anonymous write access
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.log import config_logging
    from pyftpdlib.servers import FTPServer

    config_logging(level=logging.ERROR)
    perms = "elradfmwMT"
    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm=perms)
    if args.anonymous:
        authorizer.add_anonymous(args.root, perm=perms)

    class Handler(FTPHandler):
        # Logged before the reply goes out, so a client that has its answer
        # finds the line already there.
        def handle_auth_success(self, home, password, msg_login):
            append_log(args.log, "login " + self.username)
            return FTPHandler.handle_auth_success(self, home, password, msg_login)

        def handle_auth_failed(self, msg, password):
            append_log(args.log, "failed " + self.username)
            return FTPHandler.handle_auth_failed(self, msg, password)

        def ftp_PASS(self, line):
            if args.echo_password and line != args.password:
                append_log(args.log, "failed " + (self.username or ""))
                self.respond("530 Wrong password: %s" % line)
                return
            return FTPHandler.ftp_PASS(self, line)

        # Small files pass a throttle at once: a pause makes every upload
        # and every folder made take a while, so a test can act while one is
        # under way.
        def ftp_STOR(self, file, mode="w"):
            if args.upload_pause > 0:
                time.sleep(args.upload_pause)
            return FTPHandler.ftp_STOR(self, file, mode)

        def ftp_MKD(self, path):
            if args.upload_pause > 0:
                time.sleep(args.upload_pause)
            return FTPHandler.ftp_MKD(self, path)

    refused = set()
    if args.no_mlsd:
        refused |= {"MLSD", "MLST"}
    if not args.passive:
        refused |= {"PASV", "EPSV"}
    Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items()
                          if k not in refused}
    if args.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = args.throttle
            write_limit = args.throttle
        Handler.dtp_handler = Throttled
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # answer a refused login at once
    Handler.banner = "Tellmar test server ready."

    server = FTPServer(("127.0.0.1", 0), Handler)
    write_port(args.port_file, server.socket.getsockname()[1])
    server.serve_forever(handle_exit=False)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--root", required=True)
    p.add_argument("--port-file", required=True)
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--anonymous", action="store_true")
    p.add_argument("--no-mlsd", action="store_true")
    p.add_argument("--passive", action="store_true")
    p.add_argument("--throttle", type=int, default=0, help="bytes per second per transfer")
    p.add_argument("--upload-pause", type=float, default=0, help="seconds each upload and each new folder waits")
    p.add_argument("--echo-password", action="store_true")
    p.add_argument("--log", default="")
    p.add_argument("--silent", action="store_true")
    args = p.parse_args()

    exit_with_parent()
    if args.silent:
        serve_silent(args)
    else:
        serve_ftp(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
