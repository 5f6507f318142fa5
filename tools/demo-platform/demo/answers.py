"""What the modules that compute answers of the websocket API's requests share: the statuses and the
reading of request bodies."""

# Statuses 2000-2999 are successes for the client.
OK = 2000
REFUSED = 4000


def refused(message):
    """The answer to a request that cannot be served: its status and body."""
    return REFUSED, {"message": message}


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def member(body, name, kind):
    """The body's member of that name when the body is an object and the member has that type, else None."""
    value = body.get(name) if isinstance(body, dict) else None
    return value if isinstance(value, kind) else None
