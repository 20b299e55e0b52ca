#!/usr/bin/env python3
# A loopback HTTPS server for tests: answers every request with the raw bytes of one response file.
import argparse
import socket
import ssl

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--response", required=True)
parser.add_argument("--port-file", required=True)
args = parser.parse_args()

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(8)
with open(args.port_file + ".tmp", "w") as f:
    f.write(str(listener.getsockname()[1]))
import os
os.replace(args.port_file + ".tmp", args.port_file)

while True:
    conn, _ = listener.accept()
    try:
        conn.settimeout(10)
        tls = context.wrap_socket(conn, server_side=True)
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = tls.recv(4096)
            if not chunk:
                break
            request += chunk
        with open(args.response, "rb") as f:
            tls.sendall(f.read())
        tls.close()
    except (OSError, ssl.SSLError):
        conn.close()
