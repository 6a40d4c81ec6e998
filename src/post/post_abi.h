#ifndef TORVEL_POST_ABI_H
#define TORVEL_POST_ABI_H
/* The face of the mail module torvel-post.so, which holds every call of GMime and libxml2, so
   that a run that reads and writes no mail never loads them (they cost a start several times
   what a whole turn costs). The program loads the module on first use and asks it for its table
   of functions through the one exported symbol, torvel_post_entry.

   Program and module each carry their own C++ runtime, so only plain C crosses: data as pointers
   and sizes, results handed out through callbacks. The promises of every function:
   - It never throws and never ends the process; it returns a TORVEL_POST_ status.
   - A pointer handed to a callback is valid during that call only; the callback copies what it
     keeps. Texts handed out are not NUL-terminated unless said so.
   - A callback returns 0 to go on; anything else makes the function stop at once, call no
     further callback and return TORVEL_POST_STOPPED. A callback must not throw.
   - A callback may call any function of the table (they are re-entrant); calls come from one
     thread at a time.
   - Each function starts the libraries it needs on first use; the module is never unloaded. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a function, a structure or a promise of this face changes. */
#define TORVEL_POST_ABI_VERSION 1u

enum {
  TORVEL_POST_OK = 0,
  TORVEL_POST_STOPPED = 1,        /* a callback asked to stop */
  TORVEL_POST_NO_MEMORY = 2,      /* the module ran out of memory */
  TORVEL_POST_LIBRARY_FAILED = 3, /* GMime could not make an object: build_mail names it */
};

/* Where a function hands out bytes: put may be called several times, the pieces in order. */
struct torvel_post_output {
  void* context;
  int (*put)(void* context, const char* data, size_t size);
};

/* The kinds of the nodes of a message's tree. */
enum {
  TORVEL_POST_PLAIN = 0,       /* a text/plain (or other text) part: its text */
  TORVEL_POST_HTML = 1,        /* a text/html part: its text, still HTML */
  TORVEL_POST_ALTERNATIVE = 2, /* multipart/alternative: the children are one content */
  TORVEL_POST_PARTS = 3,       /* any other multipart (a signed one through its signed part) */
  TORVEL_POST_MESSAGE = 4,     /* a message, the file's own or one forwarded in it: its facts */
  TORVEL_POST_NOT_READ = 5,    /* a part that cannot be read: why */
  TORVEL_POST_NOTHING = 6,     /* a part without text: an image, a signature, a report */
};

/* What a message says of itself in its header, decoded to UTF-8. */
struct torvel_post_facts {
  const char* sender; /* the From field */
  size_t sender_size;
  const char* subject;
  size_t subject_size;
  const char* message_id;
  size_t message_id_size;
  int has_date;
  int64_t date; /* seconds since 1970-01-01 UTC */
};

struct torvel_post_node {
  int kind; /* TORVEL_POST_PLAIN ... TORVEL_POST_NOTHING */
  /* PLAIN, HTML: the text decoded to UTF-8 with LF line ends (transfer encoding and charset
     undone); NOT_READ: the reason, a German UTF-8 text; empty otherwise. */
  const char* text;
  size_t text_size;
  int flowed;                     /* PLAIN: format=flowed */
  int del_sp;                     /* PLAIN: DelSp=yes */
  struct torvel_post_facts facts; /* MESSAGE */
};

/* A message's tree, walked depth first: open for every node, then its children, then close.
   Every message is one MESSAGE node at the top; in an mbox they come in their order, and a
   message that the folder marks as deleted comes as one call of skipped instead. */
struct torvel_post_tree_sink {
  void* context;
  int (*open)(void* context, const struct torvel_post_node* node);
  int (*close)(void* context);
  int (*skipped)(void* context);
};

enum {
  TORVEL_POST_MESSAGE_FILE = 0, /* the bytes of one message */
  TORVEL_POST_MBOX = 1,         /* the bytes of an mbox file */
};

struct torvel_post_read {
  int messages; /* messages found, the skipped ones included; 0 when none could be read */
  int more;     /* an mbox held more than most_messages; those after them were not read */
};

/* One address of an address list, as NUL-terminated UTF-8 texts; NULL where it has none. */
struct torvel_post_address {
  int is_mailbox; /* 0 for a group */
  const char* name;
  const char* address;
  const char* idn_address; /* the address with its domain as the DNS spells it */
};

struct torvel_post_address_sink {
  void* context;
  int (*address)(void* context, const struct torvel_post_address* address);
};

/* A mailbox of a mail to be built, as NUL-terminated UTF-8 texts; name "" for none. */
struct torvel_post_mailbox {
  const char* name;
  const char* address;
};

/* A mail to be built: multipart/mixed holding multipart/alternative (the plain text, then the
   html text, both UTF-8 in quoted-printable) and the attachment (text/html, base64). */
struct torvel_post_mail {
  struct torvel_post_mailbox from;
  const struct torvel_post_mailbox* to;
  size_t to_count;
  const char* subject;   /* NUL-terminated UTF-8; encoded words where needed */
  int64_t date;          /* seconds since 1970, written in UTC */
  const char* id_domain; /* NUL-terminated: the domain of the Message-ID made for the mail */
  const char* plain;
  size_t plain_size;
  const char* html;
  size_t html_size;
  const char* attachment;
  size_t attachment_size;
  const char* attachment_name; /* NUL-terminated */
  /* A field "X-Unsent: 1" marks the mail as ready to send. */
};

struct torvel_post_api {
  uint32_t abi_version; /* TORVEL_POST_ABI_VERSION of the module */
  uint32_t size;        /* sizeof(struct torvel_post_api) of the module */

  /* The bytes of a mail's text part in UTF-8 with LF line ends, through GMime's charset and
     line-end filters. charset may be empty; a missing, unknown or ASCII charset and UTF-8 that
     is not valid are read as UTF-8 when the bytes are valid UTF-8, else as Windows-1252 (and so
     is ISO-8859-1). A byte-order mark at the start goes. */
  int (*decode_charset)(const char* bytes, size_t size, const char* charset, size_t charset_size,
                        const struct torvel_post_output* out);

  /* The bytes of a text file in UTF-8 with LF line ends: a byte-order mark decides (UTF-8,
     UTF-16 in either order), otherwise as decode_charset without a charset. */
  int (*decode_text_file)(const char* bytes, size_t size, const struct torvel_post_output* out);

  /* UTF-8 HTML as the lines (UTF-8, each ended by LF) that a mail program shows, through
     libxml2's HTML parser, which never fails on bad markup. Nothing for empty HTML. */
  int (*html_to_text)(const char* html, size_t size, const struct torvel_post_output* out);

  /* The messages of a message file or an mbox (format) as trees, to sink; of an mbox at most
     most_messages. *read says how many were found. */
  int (*read_mail)(const char* bytes, size_t size, int format, int most_messages,
                   const struct torvel_post_tree_sink* sink, struct torvel_post_read* read);

  /* The addresses of an address list ("Name <a@b.de>, c@d.de", cut at a NUL byte), to sink;
   *listed is 1 when GMime read the text as a list, else 0 and sink was not called. */
  int (*parse_addresses)(const char* text, size_t size, const struct torvel_post_address_sink* sink,
                         int* listed);

  /* The bytes of the mail, plain ASCII with CR LF line ends, to out. Each call makes a new
     Message-ID. On TORVEL_POST_LIBRARY_FAILED, *failed names (in German, with its article, a
     NUL-terminated ASCII text in static storage) what GMime could not make. */
  int (*build_mail)(const struct torvel_post_mail* mail, const struct torvel_post_output* out,
                    const char** failed);
};

/* The one symbol the module exports: its table, in static storage. */
#define TORVEL_POST_ENTRY "torvel_post_entry"
typedef const struct torvel_post_api* (*torvel_post_entry_function)(void);
const struct torvel_post_api* torvel_post_entry(void);

#ifdef __cplusplus
}
#endif

#endif
