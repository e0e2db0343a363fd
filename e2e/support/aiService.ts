// A small OpenAI-compatible AI service for the tests: the only stand-in for the
// user's provider. It listens on 127.0.0.1 (free ports, plain HTTP and HTTPS with a
// self-signed certificate), answers with CORS headers so the browser build can call
// it, replies as each test scripts it and records every request it received.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer as createHttpServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface RecordedRequest {
  method: string;
  /** The path without the query. */
  path: string;
  query: Record<string, string>;
  /** Header names in lower case. */
  headers: Record<string, string | string[] | undefined>;
  body: string;
}

export interface ScriptedReply {
  /** 200 when absent. */
  status?: number;
  /** Sent as JSON text. */
  json?: unknown;
  /** Sent as it is. */
  text?: string;
  /** A body of this many bytes of filler, sent in chunks. */
  fillerBytes?: number;
  /** Declares the filler's length in `Content-Length` (otherwise it is sent chunked). */
  declareLength?: boolean;
  /** Sets the `Location` header (for redirects). */
  location?: string;
  /** The reply waits until this settles (or the client gives up). */
  until?: Promise<unknown>;
}

export type ReplyScript = ScriptedReply | ((request: RecordedRequest) => ScriptedReply);

export interface AiServiceDouble {
  /** `http://127.0.0.1:<port>` */
  httpOrigin: string;
  /** `https://127.0.0.1:<port>`, with a self-signed certificate */
  httpsOrigin: string;
  /** Every request received, oldest first; CORS preflights are not recorded. */
  requests: RecordedRequest[];
  /** Replies to `method path` with `reply` from now on. */
  on(method: 'GET' | 'POST', path: string, reply: ReplyScript): void;
  /** A chat reply whose message content is `content`. */
  chatReply(content: string): ScriptedReply;
  /** Forgets the scripts and the recorded requests. */
  reset(): void;
  close(): Promise<void>;
}

/** The reply to any chat completion nobody scripted. */
const DEFAULT_CHAT_CONTENT = 'pong';

function chatReply(content: string): ScriptedReply {
  return { json: { id: 'chatcmpl-test', object: 'chat.completion', choices: [{ index: 0, message: { role: 'assistant', content }, finish_reason: 'stop' }] } };
}

function selfSignedCertificate(): { key: Buffer; cert: Buffer } {
  const dir = mkdtempSync(join(tmpdir(), 'ai-double-'));
  try {
    execFileSync(
      'openssl',
      ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '2',
        '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
        '-keyout', join(dir, 'key.pem'), '-out', join(dir, 'cert.pem')],
      { stdio: 'ignore' },
    );
    return { key: readFileSync(join(dir, 'key.pem')), cert: readFileSync(join(dir, 'cert.pem')) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function corsHeaders(request: IncomingMessage): Record<string, string> {
  return {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'GET, POST',
    // Authorization is never covered by a wildcard, so the asked-for headers are named.
    'Access-Control-Allow-Headers': request.headers['access-control-request-headers'] ?? '*',
    'Access-Control-Max-Age': '0',
  };
}

async function readBody(request: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  for await (const chunk of request) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks).toString('utf8');
}

function drainedOrClosed(response: ServerResponse): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      response.off('drain', done).off('close', done);
      resolve();
    };
    response.on('drain', done).on('close', done);
  });
}

async function sendFiller(response: ServerResponse, bytes: number): Promise<void> {
  const chunk = Buffer.alloc(64 * 1024, 0x20);
  let left = bytes;
  while (left > 0 && !response.destroyed) {
    const part = left >= chunk.length ? chunk : chunk.subarray(0, left);
    left -= part.length;
    if (!response.write(part)) await drainedOrClosed(response);
  }
  response.end();
}

async function listen(server: Server, port = 0): Promise<string> {
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return String((server.address() as AddressInfo).port);
}

/**
 * `httpPort` fixes the plain HTTP port (a free one otherwise): the desktop app's page
 * may only reach the origins it was built for.
 */
export async function startAiServiceDouble(options: { httpPort?: number } = {}): Promise<AiServiceDouble> {
  let scripts = new Map<string, ReplyScript>();
  const requests: RecordedRequest[] = [];

  function scriptFor(request: RecordedRequest): ScriptedReply {
    const script = scripts.get(`${request.method} ${request.path}`);
    if (script) return typeof script === 'function' ? script(request) : script;
    if (request.method === 'POST' && request.path.endsWith('/chat/completions')) return chatReply(DEFAULT_CHAT_CONTENT);
    return { status: 404, json: { error: { message: 'not found' } } };
  }

  async function handle(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const cors = corsHeaders(request);
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors).end();
      return;
    }
    const url = new URL(request.url ?? '/', 'http://127.0.0.1');
    const recorded: RecordedRequest = {
      method: request.method ?? 'GET',
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers: { ...request.headers },
      body: await readBody(request),
    };
    requests.push(recorded);
    const reply = scriptFor(recorded);
    if (reply.until) {
      const gone = new Promise((resolve) => response.once('close', resolve));
      await Promise.race([reply.until.catch(() => undefined), gone]);
      if (response.destroyed) return;
    }
    const headers: Record<string, string> = { ...cors };
    if (reply.location) headers.Location = reply.location;
    if (reply.fillerBytes !== undefined) {
      headers['Content-Type'] = 'application/json';
      if (reply.declareLength) headers['Content-Length'] = String(reply.fillerBytes);
      response.writeHead(reply.status ?? 200, headers);
      await sendFiller(response, reply.fillerBytes);
      return;
    }
    const body = reply.json !== undefined ? JSON.stringify(reply.json) : (reply.text ?? '');
    headers['Content-Type'] = reply.json !== undefined ? 'application/json' : 'text/plain; charset=utf-8';
    response.writeHead(reply.status ?? 200, headers).end(body);
  }

  const listener = (request: IncomingMessage, response: ServerResponse) => {
    handle(request, response).catch(() => response.destroy());
  };
  const http = createHttpServer(listener);
  const https = createHttpsServer(selfSignedCertificate(), listener);
  const httpPort = await listen(http, options.httpPort);
  const httpsPort = await listen(https);

  return {
    httpOrigin: `http://127.0.0.1:${httpPort}`,
    httpsOrigin: `https://127.0.0.1:${httpsPort}`,
    requests,
    on(method, path, reply) {
      scripts.set(`${method} ${path}`, reply);
    },
    chatReply,
    reset() {
      scripts = new Map();
      requests.length = 0;
    },
    async close() {
      for (const server of [http, https]) {
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
      }
    },
  };
}
