// Every unit test runs against a real IndexedDB implementation.
import 'fake-indexeddb/auto';
