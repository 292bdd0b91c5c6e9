"""Local servers for the download tests, on 127.0.0.1 only.

Usage: DownloadTestServers.py ROOT

Serves the files of ROOT over HTTP, over anonymous FTP, and over an FTP server that admits no
anonymous user (so a login is refused); the ports are chosen by the system. Prints one line
"PORTS <http> <ftp> <ftp-login>" once all three listen, and runs until its standard input is
closed.

HTTP paths beside the files:
  /drop.bin        announces 200000 bytes, sends 20000 and drops the connection
  /slow.bin        81920 bytes in five pieces a little apart, so the client sees data arrive
  /redirect        302 to /good.bin
  /redirect-file   302 to a file: address
  /empty404        404 without a body
FTP: passive mode is refused (transfers must connect actively); *.txt files are sent in ASCII mode
only and other files in binary mode only; a file named drop.bin is cut off after 20000 bytes (426
on the control connection).
"""

import http.server
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

CUT_AFTER = 20000


def make_http_handler(root):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path == "/drop.bin":
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", "200000")
                self.end_headers()
                self.wfile.write(b"d" * CUT_AFTER)
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                self.close_connection = True
                return
            if self.path == "/slow.bin":
                piece = b"s" * 16384
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(5 * len(piece)))
                self.end_headers()
                for _ in range(5):
                    self.wfile.write(piece)
                    self.wfile.flush()
                    time.sleep(0.08)
                return
            if self.path in ("/redirect", "/redirect-file"):
                target = "/good.bin" if self.path == "/redirect" else "file:///etc/hostname"
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if self.path == "/empty404":
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            super().do_GET()

    return Handler


class CuttingDTPHandler(DTPHandler):
    """Drops the data connection of drop.bin part way through."""

    def send(self, data):
        sent = super().send(data)
        f = self.file_obj
        if f is not None and os.path.basename(f.name) == "drop.bin" and self.tot_bytes_sent >= CUT_AFTER:
            self.handle_close()
        return sent


def make_ftp_server(root, anonymous):
    authorizer = DummyAuthorizer()
    if anonymous:
        authorizer.add_anonymous(root)
    else:
        authorizer.add_user("observer", "not-the-anonymous-one", root, perm="elr")

    class Handler(FTPHandler):
        # Passive mode is refused, so every transfer that succeeds went over an active
        # (PORT/EPRT) data connection.
        def ftp_PASV(self, line):
            self.respond("502 Passive mode is not offered by this server.")

        def ftp_EPSV(self, line):
            self.respond("502 Passive mode is not offered by this server.")

        # Text files are sent only in ASCII mode and everything else only in binary mode, so a
        # transfer that succeeds asked for the right one.
        def ftp_RETR(self, file):
            wanted = "a" if file.endswith(".txt") else "i"
            if self._current_type != wanted:
                self.respond("550 This file is sent in %s mode only." % ("ASCII" if wanted == "a" else "binary"))
                return
            return super().ftp_RETR(file)

    Handler.authorizer = authorizer
    Handler.dtp_handler = CuttingDTPHandler
    Handler.use_sendfile = False
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0.01  # answer a refused login at once
    return FTPServer(("127.0.0.1", 0), Handler)


def main():
    root = os.path.abspath(sys.argv[1])
    import logging

    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_http_handler(root))
    httpd.daemon_threads = True
    ftp = make_ftp_server(root, True)
    ftp_login = make_ftp_server(root, False)  # shares the FTP servers' one event loop

    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    threading.Thread(target=ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

    print("PORTS %d %d %d" % (httpd.server_address[1], ftp.socket.getsockname()[1],
                              ftp_login.socket.getsockname()[1]), flush=True)
    sys.stdin.read()  # until the test closes the pipe


if __name__ == "__main__":
    main()
