#!/usr/bin/python3
"""The demo platform: a loopback stand-in of the platform's servers for the demo and the tests.

It serves HTTPS and WSS on one port with a certificate of a local test authority, and plain HTTP control
endpoints (fault switches, the log of what it received) on a second port. Both listen on 127.0.0.1 only.

    /usr/bin/python3 tools/demo-platform/demo_platform.py --tls-dir DIR [--port N] [--port-file FILE]

prints "demo-platform https://127.0.0.1:PORT control http://127.0.0.1:CONTROL ca DIR/ca.pem" once it
listens. The certificate authority is made in DIR when it is missing ("--make-ca DIR" makes only an
authority, for tests that need an unrelated one).
"""

import argparse
import asyncio
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from demo import server, tls  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tls-dir", help="folder of the test authority and the server certificate")
    parser.add_argument("--port", type=int, default=0, help="HTTPS/WSS port (0: a free one)")
    parser.add_argument("--control-port", type=int, default=0, help="plain HTTP control port (0: a free one)")
    parser.add_argument("--port-file", help="write 'PORT CONTROL_PORT' here once listening")
    parser.add_argument("--log-file", help="also append every logged request and frame here, one JSON a line")
    parser.add_argument("--seed", type=int, default=1, help="seed of the assets' price walks")
    parser.add_argument("--make-ca", metavar="DIR", help="only make a test authority in DIR and exit")
    args = parser.parse_args()

    if args.make_ca:
        print(tls.ensure_authority(args.make_ca))
        return 0
    if not args.tls_dir:
        parser.error("--tls-dir is needed")

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    stop = loop.create_future()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, lambda: stop.done() or stop.set_result(None))
    loop.run_until_complete(server.serve(args, stop))
    loop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
