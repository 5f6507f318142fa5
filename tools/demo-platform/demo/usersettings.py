"""The trader's settings sections, kept per account for the rest of the run (every connection of an account
sees what any of them set).

Requests (wire name: answer name):
  get-user-settings   user-settings            body {"configs": [{"name", "version"}, ..]}:
                                               {"configs": [{"name", "version", "config"}, ..]}, one entry
                                               per section asked for, in that order: the stored section with
                                               the version it was stored in, or the version asked for and
                                               "config" null when the account has none; status 5000 while the
                                               fault switch is on
  set-user-settings   set-user-settings-reply  body {"name", "version", "client_id", "config"}: stores the
                                               section for the account; {} (4000 when "name", "version" or
                                               the "config" object is missing)
A socket without an account gets status 4000 and {"message": why}.

POST /_demo/user-settings      each optional: {"fail_get": true | false, "omit": ["name", ..],
                               "sections": {"<user id>": [{"name", "version", "config"}, ..]},
                               "reset": true}; "omit" leaves those sections out of every answer,
                               "sections" stores sections as if the account had set them
GET  /_demo/user-settings      {"fail_get", "omit", "sections": {"<user id>": [entry, ..]}}
"""

from aiohttp import web

from .answers import OK, is_int, member, refused, serve_for_accounts

FAILED = 5000


class UserSettings:
    def __init__(self):
        self.reset()

    def reset(self):
        self.sections = {}
        self.fail_get = False
        self.omit = []

    def of(self, account):
        return self.sections.setdefault(str(account["profile"]["id"]), {})

    def state(self):
        return {"fail_get": self.fail_get, "omit": self.omit,
                "sections": {user: list(stored.values()) for user, stored in self.sections.items()}}


def _requests(settings):
    def get(account, body):
        if settings.fail_get:
            return FAILED, {"message": "settings storage unavailable"}
        wanted = member(body, "configs", list)
        if wanted is None:
            return refused("configs are missing")
        stored = settings.of(account)
        configs = []
        for entry in wanted:
            name = member(entry, "name", str)
            if name is None or name in settings.omit:
                continue
            configs.append(stored.get(name) or {"name": name, "version": entry.get("version"), "config": None})
        return OK, {"configs": configs}

    def put(account, body):
        name, version, config = member(body, "name", str), body.get("version") if isinstance(body, dict) else None, \
            member(body, "config", dict)
        if not name or not is_int(version) or config is None:
            return refused("name, version and config are needed")
        settings.of(account)[name] = {"name": name, "version": version, "config": config}
        return OK, {}

    return {
        "get-user-settings": ("user-settings", get),
        "set-user-settings": ("set-user-settings-reply", put),
    }


def add_routes(app, state):
    settings = UserSettings()
    serve_for_accounts(state, _requests(settings))

    async def control(request):
        if request.method == "POST":
            wanted = await request.json()
            if wanted.get("reset"):
                settings.reset()
            if "fail_get" in wanted:
                settings.fail_get = bool(wanted["fail_get"])
            if "omit" in wanted:
                settings.omit = list(wanted["omit"])
            for user, entries in (wanted.get("sections") or {}).items():
                for entry in entries:
                    settings.sections.setdefault(str(user), {})[entry["name"]] = entry
        return web.json_response(settings.state())

    state.control_routes.append(("GET", "/_demo/user-settings", control))
    state.control_routes.append(("POST", "/_demo/user-settings", control))
