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


def serve_for_accounts(state, requests):
    """Registers computed answers (wire name -> (answer name, function(account, body))) that only a socket
    logged in with an account gets; any other socket is refused."""
    def for_account(compute):
        def answer(account, body):
            return compute(account, body) if account is not None else refused("not logged in")

        return answer

    for name, (answer_name, compute) in requests.items():
        state.requests[name] = (answer_name, for_account(compute))
